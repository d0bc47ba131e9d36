// The unit a number field's presented label leaves out: "Durée réelle (min)" is presented as "Durée réelle",
// so its value must carry "min" on the record sheet and its input must show "min" beside the digits.
import type { DefinitionChamp } from '../definition';
import { estAffichageMontant } from '../definition';

const TYPES_CHIFFRES = new Set(['entier', 'decimal', 'calcule']);
// A short unit written in parentheses: "(min)", "(h)", "(km)", "(%)"; a longer text is a note, not a unit.
const UNITE_ENTRE_PARENTHESES = /\(\s*([^()\s]{1,6})\s*\)/u;
// A scale written after the words: "Note obtenue /20", "Objectif / 20".
const ECHELLE = /\/\s*(\d{1,3})\s*$/u;

/**
 * The unit of a number field that its presented label does not show, or the empty text. Amounts carry their
 * currency in their displayed value already.
 */
export function uniteOmise(
  champ: Pick<DefinitionChamp, 'cle' | 'type' | 'libelle'>,
  labelPresente: string,
): string {
  if (!TYPES_CHIFFRES.has(champ.type) || estAffichageMontant(champ)) return '';
  const libelle = champ.libelle ?? '';
  const parentheses = UNITE_ENTRE_PARENTHESES.exec(libelle)?.[1];
  if (parentheses !== undefined && !labelPresente.includes(parentheses)) return parentheses;
  const echelle = ECHELLE.exec(libelle)?.[1];
  if (echelle !== undefined && !labelPresente.replace(/\s+/g, '').includes(`/${echelle}`))
    return `/${echelle}`;
  return '';
}

/** A displayed value followed by its unit: "170 min", "13,5/20"; an empty value stays empty. */
export function avecUnite(valeur: string, unite: string): string {
  if (unite === '' || valeur === '') return valeur;
  return unite.startsWith('/') ? `${valeur}${unite}` : `${valeur}\u00a0${unite}`;
}
