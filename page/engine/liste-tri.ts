// Sorting of a module list: numeric, chronological or French text order by the column's field type. Keys are
// computed once per sort, and the sort is stable, so equal rows keep the most-recently-modified-first order.
import type { DefinitionModule, SensTri } from '../definition';
import { estAffichageMontant } from '../definition';
import { etapesRangsCollation } from './collation-francaise';
import { jusquAuBout } from './etapes';
import { ordreParRangs, rangsCodes, rangsNombres } from './ordre-rangs';
import type { Enregistrement } from './types';

export type GenreTri = 'nombre' | 'date' | 'texte';

export interface EtatTri {
  readonly triColonne: string;
  readonly triSens: SensTri;
}

/** How a column sorts: numbers for amounts and numeric fields, dates chronologically, anything else as text. */
export function genreTri(module: DefinitionModule, cle: string): GenreTri {
  const champ = module.champs.find((c) => c.cle === cle);
  if (!champ) return 'texte';
  if (estAffichageMontant(champ) || champ.type === 'entier' || champ.type === 'decimal') return 'nombre';
  return champ.type === 'date' ? 'date' : 'texte';
}

/** A missing, empty or non-numeric value sorts as 0, so it can never break the order. */
function cleNombre(valeur: unknown): number {
  if (valeur === undefined || valeur === null || valeur === '') return 0;
  const n = typeof valeur === 'number' ? valeur : Number(valeur);
  return Number.isFinite(n) ? n : 0;
}

const DATE_JJ_MM_AAAA = /^(\d{2})\/(\d{2})\/(\d{4})$/;

/** "JJ/MM/AAAA" becomes "AAAA-MM-JJ" so that text order is chronological; other texts stay as they are. */
export function cleDate(valeur: unknown): string {
  const texte = valeur === undefined || valeur === null ? '' : String(valeur);
  const morceaux = DATE_JJ_MM_AAAA.exec(texte);
  return morceaux ? `${morceaux[3]}-${morceaux[2]}-${morceaux[1]}` : texte;
}

function cleTexte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

// The ranks of a column hold as long as its list does: a write hands the list view a new array. Kept per array,
// they make the second sort on a column (its other direction, or coming back to it) cost only the ordering, and
// they can be prepared in steps while the page is idle (`preparerRangs`).
const rangsDesListes = new WeakMap<readonly Enregistrement[], Map<string, Uint32Array>>();

function rangsConnus(enregistrements: readonly Enregistrement[]): Map<string, Uint32Array> {
  let parColonne = rangsDesListes.get(enregistrements);
  if (parColonne === undefined) {
    parColonne = new Map();
    rangsDesListes.set(enregistrements, parColonne);
  }
  return parColonne;
}

/**
 * Ranks one column of the list ahead of a click on its header, in steps: each `next()` is a bounded piece of
 * the work (text columns, ranked by the French collation, take many; numbers and dates one).
 */
export function* preparerRangs(
  module: DefinitionModule,
  enregistrements: readonly Enregistrement[],
  cle: string,
): Generator<void, Uint32Array> {
  const parColonne = rangsConnus(enregistrements);
  const nom = `${module.id}:${cle}`;
  const connus = parColonne.get(nom);
  if (connus !== undefined) return connus;
  const genre = genreTri(module, cle);
  const rangs =
    genre === 'nombre'
      ? rangsNombres(enregistrements.map((e) => cleNombre(e[cle])))
      : genre === 'date'
        ? rangsCodes(enregistrements.map((e) => cleDate(e[cle])))
        : yield* etapesRangsCollation(enregistrements.map((e) => cleTexte(e[cle])));
  parColonne.set(nom, rangs);
  return rangs;
}

/** The records sorted on one column; the input is left untouched. */
export function trierEnregistrements(
  module: DefinitionModule,
  enregistrements: readonly Enregistrement[],
  tri: EtatTri,
): Enregistrement[] {
  if (tri.triColonne === '') return enregistrements.slice();
  const rangs = jusquAuBout(preparerRangs(module, enregistrements, tri.triColonne));
  return ordreParRangs(rangs, tri.triSens).map((i) => enregistrements[i] as Enregistrement);
}

/** A header click: the sort column flips its direction; another column becomes the sort column, ascending. */
export function triApresClic(tri: EtatTri, cle: string): EtatTri {
  if (tri.triColonne === cle) return { triColonne: cle, triSens: tri.triSens === 'asc' ? 'desc' : 'asc' };
  return { triColonne: cle, triSens: 'asc' };
}
