// Checks made when a record form or the quick-creation dialog is submitted.
import type { DefinitionChamp, ValeursEnregistrement } from '../definition';
import { validerDate } from './dates';

export function messageObligatoire(libelle: string): string {
  return `Le champ « ${libelle} » est obligatoire.`;
}

export function messageNegatif(libelle: string): string {
  return `Le champ « ${libelle} » ne peut pas être négatif.`;
}

function estBlanc(valeur: unknown): boolean {
  return valeur === undefined || valeur === null || String(valeur).trim() === '';
}

function estNegatif(valeur: unknown): boolean {
  if (estBlanc(valeur)) return false;
  const nombre = typeof valeur === 'number' ? valeur : Number(String(valeur).replace(',', '.'));
  return nombre < 0;
}

/** The one message a field gets, if any: required first, then the date, then the sign of counts and amounts. */
function controlerChamp(champ: DefinitionChamp, valeur: unknown): string | undefined {
  if (champ.obligatoire && estBlanc(valeur)) return messageObligatoire(champ.libelle);
  if (champ.type === 'date' && !estBlanc(valeur)) return validerDate(String(valeur)).erreur;
  if ((champ.type === 'entier' || champ.type === 'montant') && estNegatif(valeur)) {
    return messageNegatif(champ.libelle);
  }
  return undefined;
}

/**
 * Save check of the form: every shown field in definition order against the computed values; all messages at
 * once, keyed by field key. An empty result means the record may be stored.
 */
export function controlerFormulaire(
  champs: readonly DefinitionChamp[],
  valeurs: ValeursEnregistrement,
): Record<string, string> {
  const erreurs: Record<string, string> = {};
  for (const champ of champs) {
    const message = controlerChamp(champ, valeurs[champ.cle]);
    if (message !== undefined) erreurs[champ.cle] = message;
  }
  return erreurs;
}

/**
 * Check of a quick creation over all fields of the target module, stopping at the first failure. Negative counts
 * and amounts are refused as in the form, since the dialog may show such fields.
 */
export function controlerCreationRapide(
  champs: readonly DefinitionChamp[],
  valeurs: ValeursEnregistrement,
): string | undefined {
  for (const champ of champs) {
    const valeur = valeurs[champ.cle];
    if (champ.obligatoire && estBlanc(valeur)) return messageObligatoire(champ.libelle);
    if (champ.type === 'date' && !estBlanc(valeur)) {
      const erreur = validerDate(String(valeur)).erreur;
      if (erreur !== undefined) return `${champ.libelle} : ${erreur}`;
    }
    if ((champ.type === 'entier' || champ.type === 'montant') && estNegatif(valeur)) {
      return messageNegatif(champ.libelle);
    }
  }
  return undefined;
}
