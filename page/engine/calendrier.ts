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

/** A day of the calendar's grid. */
export interface JourCalendrier {
  readonly jour: number;
  readonly mois: number; // 1 to 12
  readonly annee: number;
}

const NOMS_JOURS = ['lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi', 'dimanche'] as const;

const dansLesAnnees = (d: JourCalendrier): JourCalendrier | null =>
  d.annee >= ANNEE_MIN_CALENDRIER && d.annee <= ANNEE_MAX_CALENDRIER ? d : null;

/** The day `decalage` days away (before when negative), across months and years; null past the year list. */
export function decalerJour(d: JourCalendrier, decalage: number): JourCalendrier | null {
  const date = new Date(Date.UTC(d.annee, d.mois - 1, d.jour + decalage));
  return dansLesAnnees({
    jour: date.getUTCDate(),
    mois: date.getUTCMonth() + 1,
    annee: date.getUTCFullYear(),
  });
}

/** The same day `decalage` months away, or that month's last day when it is shorter; null past the years. */
export function decalerMois(d: JourCalendrier, decalage: number): JourCalendrier | null {
  const rang = d.annee * 12 + (d.mois - 1) + decalage;
  const annee = Math.floor(rang / 12);
  const mois = rang - annee * 12 + 1;
  return dansLesAnnees({ jour: Math.min(d.jour, joursDansMois(annee, mois)), mois, annee });
}

/** Monday = 0 … Sunday = 6. */
export function rangDansSemaine(d: JourCalendrier): number {
  return (decalagePremierJour(d.annee, d.mois) + d.jour - 1) % 7;
}

/** "lundi 4 janvier 2027": how a day of the grid is read out, its number alone saying little. */
export function libelleJour(d: JourCalendrier): string {
  const mois = NOMS_MOIS[d.mois - 1]?.toLocaleLowerCase('fr') ?? '';
  const jour = d.jour === 1 ? '1er' : String(d.jour);
  return `${NOMS_JOURS[rangDansSemaine(d)]} ${jour} ${mois} ${d.annee}`;
}
