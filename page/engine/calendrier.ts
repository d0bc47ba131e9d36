import { joursDansMois, lireDate } from './dates';

// The calendar pop-over offers a narrower span of years than typing accepts, to keep its year list short.
export const ANNEE_MIN_CALENDRIER = 1920;
export const ANNEE_MAX_CALENDRIER = 2050;

export const NOMS_MOIS = [
  'Janvier',
  'Février',
  'Mars',
  'Avril',
  'Mai',
  'Juin',
  'Juillet',
  'Août',
  'Septembre',
  'Octobre',
  'Novembre',
  'Décembre',
] as const;

export const JOURS_SEMAINE = ['Lu', 'Ma', 'Me', 'Je', 'Ve', 'Sa', 'Di'] as const;

export interface MoisAffiche {
  mois: number; // 1 to 12
  annee: number;
}

export function bornerAnneeCalendrier(annee: number): number {
  return Math.min(ANNEE_MAX_CALENDRIER, Math.max(ANNEE_MIN_CALENDRIER, annee));
}

export function anneesCalendrier(): number[] {
  const annees: number[] = [];
  for (let a = ANNEE_MIN_CALENDRIER; a <= ANNEE_MAX_CALENDRIER; a += 1) annees.push(a);
  return annees;
}

export function reculerDecennie(annee: number): number {
  return Math.max(ANNEE_MIN_CALENDRIER, annee - 10);
}

export function avancerDecennie(annee: number): number {
  return Math.min(ANNEE_MAX_CALENDRIER, annee + 10);
}

/**
 * The month shown when the pop-over opens: that of the current value when it is a valid date, otherwise
 * today's. The year is kept inside the year list, so the list and the grid always agree.
 */
export function moisInitial(valeur: string, aujourdhui: string): MoisAffiche {
  const date = lireDate(valeur) ?? lireDate(aujourdhui);
  if (!date) return { mois: 1, annee: ANNEE_MIN_CALENDRIER };
  return { mois: date.mois, annee: bornerAnneeCalendrier(date.annee) };
}

/** Weekday of the 1st of the month counted from Monday (Monday 0 … Sunday 6). */
export function decalagePremierJour(annee: number, mois: number): number {
  const date = new Date(0);
  date.setUTCFullYear(annee, mois - 1, 1);
  return (date.getUTCDay() + 6) % 7;
}

/** Cells of the day grid: null for the leading empty cells, then the day numbers. */
export function grilleMois(annee: number, mois: number): (number | null)[] {
  const cellules: (number | null)[] = Array.from({ length: decalagePremierJour(annee, mois) }, () => null);
  for (let jour = 1; jour <= joursDansMois(annee, mois); jour += 1) cellules.push(jour);
  return cellules;
}
