// What the list header and the indicator cards say about the displayed rows.
import type { ValeurIndicateur } from './indicateurs';
import { afficherMontant } from './nombres';
import type { Enregistrement } from './types';

function estExemple(enregistrement: Enregistrement): boolean {
  return enregistrement.est_exemple === true;
}

/**
 * The rows the indicators are computed over: the displayed rows without the examples as soon as one real row is
 * displayed, otherwise every displayed row (so a list of examples alone still shows what the cards mean).
 */
export function lignesIndicateurs(affichees: readonly Enregistrement[]): readonly Enregistrement[] {
  const reelles = affichees.filter((e) => !estExemple(e));
  return reelles.length > 0 ? reelles : affichees;
}

/** "{n} élément(s)", then " (exemples)" when every displayed row is an example, then the read-only mark. */
export function libelleCompteur(affichees: readonly Enregistrement[], peutEcrire: boolean): string {
  const n = affichees.length;
  let texte = n <= 1 ? `${n} élément` : `${n} éléments`;
  if (n > 0 && affichees.every(estExemple)) texte += ' (exemples)';
  if (!peutEcrire) texte += ' · Lecture seule';
  return texte;
}

/** The value of an indicator card: an amount with the currency, or the number and its unit. */
export function texteIndicateur(indicateur: ValeurIndicateur, devise: string): string {
  if (indicateur.estMontant) return afficherMontant(indicateur.valeur, devise);
  const unite = indicateur.unite ? ` ${indicateur.unite}` : '';
  return `${indicateur.valeur}${unite}`;
}
