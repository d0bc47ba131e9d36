// The remembered orientation of each kind of document, kept by this device in local storage. Anything that
// cannot be read, or is not exactly "portrait" or "landscape", falls back to the kind's default.
import type { GenreDocument, Orientation } from './modele';

export const CLE_ORIENTATION = 'dorven-doc-orientation-v1';

export interface PreferencesOrientation {
  readonly fiche: Orientation;
  readonly liste: Orientation;
  readonly vierge: Orientation;
  readonly contrat: Orientation;
  /** The orientation chosen most recently for any kind. */
  readonly derniere: Orientation;
}

export const ORIENTATIONS_DEFAUT: PreferencesOrientation = {
  fiche: 'portrait',
  liste: 'landscape',
  vierge: 'landscape',
  contrat: 'portrait',
  derniere: 'portrait',
};

type Stockage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

function stockageParDefaut(): Stockage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function estOrientation(valeur: unknown): valeur is Orientation {
  return valeur === 'portrait' || valeur === 'landscape';
}

/** Reads the preferences from their stored text, member by member. */
export function analyserPreferences(texte: string | null): PreferencesOrientation {
  if (texte === null) return ORIENTATIONS_DEFAUT;
  let brut: unknown;
  try {
    brut = JSON.parse(texte);
  } catch {
    return ORIENTATIONS_DEFAUT;
  }
  if (typeof brut !== 'object' || brut === null) return ORIENTATIONS_DEFAUT;
  const lu = brut as Record<string, unknown>;
  const membre = (cle: keyof PreferencesOrientation) =>
    estOrientation(lu[cle]) ? lu[cle] : ORIENTATIONS_DEFAUT[cle];
  return {
    fiche: membre('fiche'),
    liste: membre('liste'),
    vierge: membre('vierge'),
    contrat: membre('contrat'),
    derniere: membre('derniere'),
  };
}

export function lirePreferencesOrientation(
  stockage: Stockage | null = stockageParDefaut(),
): PreferencesOrientation {
  try {
    return analyserPreferences(stockage?.getItem(CLE_ORIENTATION) ?? null);
  } catch {
    return ORIENTATIONS_DEFAUT;
  }
}

export function lireOrientation(
  genre: GenreDocument,
  stockage: Stockage | null = stockageParDefaut(),
): Orientation {
  return lirePreferencesOrientation(stockage)[genre];
}

/** Sets one kind and the most recent choice; a failing write is ignored and the new object still returned. */
export function ecrireOrientation(
  genre: GenreDocument,
  orientation: Orientation,
  stockage: Stockage | null = stockageParDefaut(),
): PreferencesOrientation {
  const suite = { ...lirePreferencesOrientation(stockage), [genre]: orientation, derniere: orientation };
  try {
    stockage?.setItem(CLE_ORIENTATION, JSON.stringify(suite));
  } catch {
    // Storage full or refused: the choice holds for this screen only.
  }
  return suite;
}

export function reinitialiserOrientations(
  stockage: Stockage | null = stockageParDefaut(),
): PreferencesOrientation {
  try {
    stockage?.removeItem(CLE_ORIENTATION);
  } catch {
    // Nothing stored can be removed; the defaults are in effect anyway.
  }
  return ORIENTATIONS_DEFAUT;
}
