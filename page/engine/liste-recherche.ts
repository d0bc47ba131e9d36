// Search and status filter of a module list. The normalised text of each record is computed once per loaded
// list and kept beside the record, so a keystroke only runs one substring test per record.
import type { Enregistrement } from './types';

/** The value of the status filter that keeps every record. */
export const FILTRE_TOUS = 'TOUS';

const MARQUES_COMBINANTES = /[\u0300-\u036f]/g;
const HORS_ASCII_SIMPLE = /[^\u0020-\u007e\t\n\r]/gu;

// Folding character by character gives the same text as decomposing the whole string, but skips the costly
// first use of full-string normalisation and does no work at all on plain ASCII.
const plis = new Map<string, string>();

function plier(caractere: string): string {
  let plie = plis.get(caractere);
  if (plie === undefined) {
    plie = caractere.normalize('NFD').replace(MARQUES_COMBINANTES, '');
    plis.set(caractere, plie);
  }
  return plie;
}

/** Accent- and case-insensitive form: base letters (NFD without combining marks), lower case, trimmed. */
export function normaliserRecherche(texte: string): string {
  return texte.replace(HORS_ASCII_SIMPLE, plier).toLowerCase().trim();
}

/** Every value of the record, envelope included, as text (missing values empty) joined with one blank. */
export function texteEnregistrement(enregistrement: Readonly<Record<string, unknown>>): string {
  const morceaux: string[] = [];
  for (const valeur of Object.values(enregistrement)) {
    morceaux.push(valeur === undefined || valeur === null ? '' : String(valeur));
  }
  return morceaux.join(' ');
}

/** Normalised search text per record, for one loaded list. */
export type IndexRecherche = ReadonlyMap<Enregistrement, string>;

export function indexerRecherche(enregistrements: readonly Enregistrement[]): IndexRecherche {
  const index = new Map<Enregistrement, string>();
  for (const enregistrement of enregistrements) {
    index.set(enregistrement, normaliserRecherche(texteEnregistrement(enregistrement)));
  }
  return index;
}

export interface CriteresListe {
  /** Key of the module's status field, when it has one. */
  readonly cleStatut: string | undefined;
  readonly filtreStatut: string;
  readonly recherche: string;
}

/**
 * The records kept by the status filter and the search, in their given order. A record missing from the index
 * (it should not happen) is indexed on the spot rather than dropped.
 */
export function filtrerEnregistrements(
  enregistrements: readonly Enregistrement[],
  criteres: CriteresListe,
  index: IndexRecherche,
): Enregistrement[] {
  const { cleStatut, filtreStatut } = criteres;
  const terme = normaliserRecherche(criteres.recherche);
  const filtrer = cleStatut !== undefined && filtreStatut !== FILTRE_TOUS;
  if (!filtrer && terme === '') return enregistrements.slice();
  return enregistrements.filter((e) => {
    if (filtrer && e[cleStatut] !== filtreStatut) return false;
    if (terme === '') return true;
    const texte = index.get(e) ?? normaliserRecherche(texteEnregistrement(e));
    return texte.includes(terme);
  });
}
