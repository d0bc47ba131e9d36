import { describe, expect, it } from 'vitest';
import {
  analyserPreferences,
  CLE_ORIENTATION,
  ecrireOrientation,
  lirePreferencesOrientation,
  ORIENTATIONS_DEFAUT,
  reinitialiserOrientations,
} from './preferences-orientation';

function stockage(initial: Record<string, string> = {}) {
  const valeurs = new Map(Object.entries(initial));
  return {
    getItem: (cle: string) => valeurs.get(cle) ?? null,
    setItem: (cle: string, valeur: string) => void valeurs.set(cle, valeur),
    removeItem: (cle: string) => void valeurs.delete(cle),
    valeurs,
  };
}

describe('orientation preferences', () => {
  it.each([
    ['missing key', null, ORIENTATIONS_DEFAUT],
    ['text that is not JSON', '{', ORIENTATIONS_DEFAUT],
    [
      'an invalid value',
      '{"liste":"paysage","fiche":"landscape"}',
      { ...ORIENTATIONS_DEFAUT, fiche: 'landscape' },
    ],
    ['a JSON array', '[]', ORIENTATIONS_DEFAUT],
  ])('reads %s member by member', (_cas, texte, attendu) => {
    expect(analyserPreferences(texte)).toEqual(attendu);
  });

  it('writes one kind and the latest choice, and resets to the defaults', () => {
    const s = stockage();
    expect(ecrireOrientation('vierge', 'portrait', s)).toEqual({
      ...ORIENTATIONS_DEFAUT,
      vierge: 'portrait',
      derniere: 'portrait',
    });
    expect(lirePreferencesOrientation(s).vierge).toBe('portrait');
    expect(reinitialiserOrientations(s)).toEqual(ORIENTATIONS_DEFAUT);
    expect(s.valeurs.has(CLE_ORIENTATION)).toBe(false);
  });

  it('ignores storage that refuses, and still answers the new object', () => {
    const refuse = {
      getItem: () => {
        throw new Error('refus');
      },
      setItem: () => {
        throw new Error('plein');
      },
      removeItem: () => undefined,
    };
    expect(lirePreferencesOrientation(refuse)).toEqual(ORIENTATIONS_DEFAUT);
    expect(ecrireOrientation('fiche', 'landscape', refuse).fiche).toBe('landscape');
    expect(lirePreferencesOrientation(null)).toEqual(ORIENTATIONS_DEFAUT);
  });
});
