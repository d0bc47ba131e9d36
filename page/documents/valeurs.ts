// The text of one value in a document and in the WhatsApp summary: amounts with their currency, decimals
// with a comma as the form shows them, everything else as stored.
import { estAffichageMontant, type DefinitionChamp } from '../definition';
import { afficherMontant, texteValeurAffichee } from '../engine/nombres';

export function estAbsent(valeur: unknown): boolean {
  return valeur === undefined || valeur === null;
}

/** Plain text of a non-amount value; absent gives the empty text. */
export function textePlain(champ: Pick<DefinitionChamp, 'type'> | undefined, valeur: unknown): string {
  return texteValeurAffichee(champ?.type, valeur);
}

/** Amount-like fields always print an amount, an absent value counting as 0. */
export function texteMontant(valeur: unknown, devise: string): string {
  return afficherMontant(estAbsent(valeur) || valeur === '' ? 0 : valeur, devise);
}

export function texteCellule(
  champ: Pick<DefinitionChamp, 'cle' | 'type'> | undefined,
  valeur: unknown,
  devise: string,
): string {
  if (champ && estAffichageMontant(champ)) return texteMontant(valeur, devise);
  return textePlain(champ, valeur).trim();
}

/** A value that is not a number counts as 0 in a total. */
export function valeurNumerique(valeur: unknown): number {
  const nombre = typeof valeur === 'number' ? valeur : Number(valeur);
  return Number.isFinite(nombre) ? nombre : 0;
}

/** "JJ/MM/AAAA" of a local date. */
export function dateLocale(date: Date): string {
  const jj = String(date.getDate()).padStart(2, '0');
  const mm = String(date.getMonth() + 1).padStart(2, '0');
  return `${jj}/${mm}/${date.getFullYear()}`;
}
