import { describe, expect, it } from 'vitest';
import { STOCKAGE_REFUSE, stockageMemoire } from '../../platform/stockage-memoire';
import { appliquerAffichageFormulaire, lireAffichageFormulaire } from './affichage-formulaire';

const entree = (h: unknown, e: unknown, personnalise?: boolean) =>
  JSON.stringify({
    hauteurChampPx: h,
    espacementLibellePx: e,
    personnaliseParUtilisateur: personnalise,
    versionSchema: 2,
  });

function racineDeTest() {
  const proprietes = new Map<string, string>();
  const racine = { style: { setProperty: (nom: string, valeur: string) => proprietes.set(nom, valeur) } };
  return { racine: racine as unknown as HTMLElement, proprietes };
}

describe('reading the form metrics', () => {
  it.each<[string, boolean, Record<string, string>, string | null, [number, number]]>([
    ['nothing stored on a computer', false, {}, null, [44, 8]],
    ['nothing stored on a phone', true, {}, null, [40, 2]],
    ['70 and 1', false, { 'dorven-form-affichage': entree(70, 1) }, null, [56, 2]],
    ['non-numeric values', false, { 'dorven-form-affichage': entree('grand', null) }, null, [44, 8]],
    ['damaged JSON', false, { 'dorven-form-affichage': '{' }, null, [44, 8]],
    [
      'the phone key on a computer',
      false,
      { 'dorven-form-affichage-android': entree(50, 10) },
      null,
      [44, 8],
    ],
    [
      'the account key first',
      false,
      { 'dorven-form-affichage': entree(48, 6), 'dorven-form-affichage-a1': entree(52, 12) },
      'a1',
      [52, 12],
    ],
    [
      'the plain key without the account key',
      false,
      { 'dorven-form-affichage': entree(48, 6) },
      'a1',
      [48, 6],
    ],
    [
      'a phone customised to 44 and 8',
      true,
      { 'dorven-form-affichage-android': entree(44, 8, true) },
      null,
      [44, 8],
    ],
  ])('%s', (_cas, telephone, stocke, compte, [h, e]) => {
    expect(lireAffichageFormulaire(compte, { telephone, stockage: stockageMemoire(stocke) })).toEqual({
      hauteurChampPx: h,
      espacementLibellePx: e,
    });
  });

  it('moves a phone still on 44 and 8 to 40 and 2, under both keys', () => {
    const stockage = stockageMemoire({ 'dorven-form-affichage-android-a1': entree(44, 8, false) });
    expect(lireAffichageFormulaire('a1', { telephone: true, stockage })).toEqual({
      hauteurChampPx: 40,
      espacementLibellePx: 2,
    });
    for (const cle of ['dorven-form-affichage-android', 'dorven-form-affichage-android-a1']) {
      expect(JSON.parse(stockage.getItem(cle) ?? '')).toEqual({
        hauteurChampPx: 40,
        espacementLibellePx: 2,
        personnaliseParUtilisateur: false,
        versionSchema: 2,
      });
    }
  });

  it('gives the defaults when storage refuses', () => {
    expect(lireAffichageFormulaire('a1', { telephone: true, stockage: STOCKAGE_REFUSE })).toEqual({
      hauteurChampPx: 40,
      espacementLibellePx: 2,
    });
  });
});

describe('applying the form metrics', () => {
  it('clamps, sets the custom properties and stores under both keys, keeping the stored flag', () => {
    const stockage = stockageMemoire({ 'dorven-form-affichage-a1': entree(50, 6, true) });
    const { racine, proprietes } = racineDeTest();
    appliquerAffichageFormulaire({ hauteurChampPx: 60, espacementLibellePx: 0 }, 'a1', {
      telephone: false,
      stockage,
      racine,
    });
    expect(Object.fromEntries(proprietes)).toEqual({
      '--dorven-field-height': '56px',
      '--dorven-label-gap': '2px',
    });
    for (const cle of ['dorven-form-affichage', 'dorven-form-affichage-a1']) {
      expect(JSON.parse(stockage.getItem(cle) ?? '')).toEqual({
        hauteurChampPx: 56,
        espacementLibellePx: 2,
        personnaliseParUtilisateur: true,
        versionSchema: 2,
      });
    }
  });

  it('records a choice made by the user, and its withdrawal', () => {
    const stockage = stockageMemoire();
    const options = { telephone: true, stockage, racine: null };
    appliquerAffichageFormulaire({ hauteurChampPx: 44, espacementLibellePx: 8 }, null, {
      ...options,
      personnalise: true,
    });
    expect(lireAffichageFormulaire(null, options)).toEqual({ hauteurChampPx: 44, espacementLibellePx: 8 });
    appliquerAffichageFormulaire({ hauteurChampPx: 44, espacementLibellePx: 8 }, null, {
      ...options,
      personnalise: false,
    });
    expect(lireAffichageFormulaire(null, options)).toEqual({ hauteurChampPx: 40, espacementLibellePx: 2 });
  });

  it('still applies when storage refuses', () => {
    const { racine, proprietes } = racineDeTest();
    appliquerAffichageFormulaire({ hauteurChampPx: 48, espacementLibellePx: 4 }, 'a1', {
      telephone: false,
      stockage: STOCKAGE_REFUSE,
      racine,
    });
    expect(proprietes.get('--dorven-field-height')).toBe('48px');
  });
});
