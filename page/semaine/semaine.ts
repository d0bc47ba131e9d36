// Calendar weeks, Monday to Sunday, over plain days. Days are counted on UTC midnights (see `dates-jour`), so
// neither a daylight-saving change nor the turn of a month or a year shifts a week.
import { ajouterJours, cleJour, type Jour } from '../objectif/dates-jour';

const JOURS = ['dimanche', 'lundi', 'mardi', 'mercredi', 'jeudi', 'vendredi', 'samedi'] as const;
const MOIS = [
  'janvier',
  'février',
  'mars',
  'avril',
  'mai',
  'juin',
  'juillet',
  'août',
  'septembre',
  'octobre',
  'novembre',
  'décembre',
] as const;

/** 0 for Sunday … 6 for Saturday. */
function jourDeSemaine(j: Jour): number {
  return new Date(Date.UTC(j.annee, j.mois - 1, j.jour)).getUTCDay();
}

/** The Monday of the week holding `j`. */
export function lundiDe(j: Jour): Jour {
  return ajouterJours(j, -((jourDeSemaine(j) + 6) % 7));
}

/** Monday to Sunday of the week starting on `lundi`. */
export function joursDeLaSemaine(lundi: Jour): Jour[] {
  return Array.from({ length: 7 }, (_, i) => ajouterJours(lundi, i));
}

/** "AAAA-MM-JJ" back to a day; anything else is undefined. */
export function lireCleJour(cle: string): Jour | undefined {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(cle);
  if (!m) return undefined;
  const j = { annee: Number(m[1]), mois: Number(m[2]), jour: Number(m[3]) };
  return cleJour(ajouterJours(j, 0)) === cle ? j : undefined;
}

/** "14", and "1er" for the first of a month, as French dates are written. */
function quantieme(j: Jour): string {
  return j.jour === 1 ? '1er' : String(j.jour);
}

/** "lundi 14 décembre", "mardi 1er décembre". */
export function nomJour(j: Jour): string {
  return `${JOURS[jourDeSemaine(j)]} ${quantieme(j)} ${MOIS[j.mois - 1]}`;
}

/** "Lundi" … "Dimanche". */
export function nomJourCourt(j: Jour): string {
  const nom = JOURS[jourDeSemaine(j)] ?? '';
  return nom.charAt(0).toUpperCase() + nom.slice(1);
}

/** "Semaine du 14 au 20 décembre 2026", naming each month and year only where the week crosses one. */
export function libelleSemaine(lundi: Jour): string {
  const dimanche = ajouterJours(lundi, 6);
  const fin = `${quantieme(dimanche)} ${MOIS[dimanche.mois - 1]} ${dimanche.annee}`;
  if (lundi.annee !== dimanche.annee)
    return `Semaine du ${quantieme(lundi)} ${MOIS[lundi.mois - 1]} ${lundi.annee} au ${fin}`;
  if (lundi.mois !== dimanche.mois) return `Semaine du ${quantieme(lundi)} ${MOIS[lundi.mois - 1]} au ${fin}`;
  return `Semaine du ${quantieme(lundi)} au ${fin}`;
}
