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

/**
 * Normalised search text per record of one loaded list. It is built whole, once: ahead of time by `preparer`,
 * or at the first search that needs it.
 */
export class IndexRecherche {
  #textes: Map<Enregistrement, string> | undefined;

  constructor(private readonly enregistrements: readonly Enregistrement[]) {}

  preparer(): void {
    if (this.#textes) return;
    const textes = new Map<Enregistrement, string>();
    for (const enregistrement of this.enregistrements) {
      textes.set(enregistrement, normaliserRecherche(texteEnregistrement(enregistrement)));
    }
    this.#textes = textes;
  }

  /** The record's search text; a record outside the indexed list is folded on the spot. */
  texte(enregistrement: Enregistrement): string {
    this.preparer();
    return this.#textes?.get(enregistrement) ?? normaliserRecherche(texteEnregistrement(enregistrement));
  }
}

export interface CriteresListe {
  /** Key of the module's status field, when it has one. */
  readonly cleStatut: string | undefined;
  readonly filtreStatut: string;
  readonly recherche: string;
}

/** The records kept by the status filter and the search, in their given order. */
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
    return index.texte(e).includes(terme);
  });
}
