// Search and status filter of a module list. The normalised text of each record is computed once and kept
// beside the record, so a keystroke only runs one substring test per record.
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

// The search text of a frozen record cannot change, so it is kept as long as the record lives. The table
// cache hands the same frozen records to every entry into a module and replaces only the record a write
// changes, so the texts of a large table are folded once, not at every entry or after every write.
const textesFiges = new WeakMap<Enregistrement, string>();

interface Textes {
  get(enregistrement: Enregistrement): string | undefined;
  set(enregistrement: Enregistrement, texte: string): unknown;
}

/** Records indexed between two questions to `continuer`: the question costs more than folding one record. */
const PAS_TRANCHE = 128;

/**
 * Normalised search text per record of one loaded list. It can be built ahead of time in slices by
 * `preparerTranche`; a record not yet indexed is folded when a search first needs it.
 */
export class IndexRecherche {
  readonly #propres = new Map<Enregistrement, string>();
  #prepares = 0;

  constructor(private readonly enregistrements: readonly Enregistrement[]) {}

  /** Indexes the next records until `continuer` answers false; true once the whole list is indexed. */
  preparerTranche(continuer: () => boolean): boolean {
    const total = this.enregistrements.length;
    while (this.#prepares < total) {
      const fin = Math.min(total, this.#prepares + PAS_TRANCHE);
      for (let i = this.#prepares; i < fin; i += 1) this.texte(this.enregistrements[i] as Enregistrement);
      this.#prepares = fin;
      if (!continuer()) break;
    }
    return this.#prepares >= total;
  }

  /** The record's search text, folded on first use. */
  texte(enregistrement: Enregistrement): string {
    const textes: Textes = Object.isFrozen(enregistrement) ? textesFiges : this.#propres;
    let texte = textes.get(enregistrement);
    if (texte === undefined) {
      texte = normaliserRecherche(texteEnregistrement(enregistrement));
      textes.set(enregistrement, texte);
    }
    return texte;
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
