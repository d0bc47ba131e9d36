// Calendar days of the stored "JJ/MM/AAAA" texts: sortable keys and whole-day differences. Days are counted on
// UTC midnights so a daylight-saving change never makes a day 23 or 25 hours long.
import { lireDate } from '../engine/dates';

export interface Jour {
  readonly annee: number;
  readonly mois: number;
  readonly jour: number;
}

export function lireJour(texte: string): Jour | undefined {
  return lireDate(texte);
}

/** The local calendar day of an instant. */
export function jourLocal(instant: Date): Jour {
  return { annee: instant.getFullYear(), mois: instant.getMonth() + 1, jour: instant.getDate() };
}

/** "AAAA-MM-JJ": sorts as the days do. */
export function cleJour(j: Jour): string {
  return `${String(j.annee).padStart(4, '0')}-${String(j.mois).padStart(2, '0')}-${String(j.jour).padStart(2, '0')}`;
}

function numeroJour(j: Jour): number {
  return Date.UTC(j.annee, j.mois - 1, j.jour) / 86_400_000;
}

/** Whole days from `de` to `a` (negative when `a` is earlier). */
export function joursEntre(de: Jour, a: Jour): number {
  return Math.round(numeroJour(a) - numeroJour(de));
}

/** The day `n` days after `j`. */
export function ajouterJours(j: Jour, n: number): Jour {
  const d = new Date(Date.UTC(j.annee, j.mois - 1, j.jour + n));
  return { annee: d.getUTCFullYear(), mois: d.getUTCMonth() + 1, jour: d.getUTCDate() };
}
