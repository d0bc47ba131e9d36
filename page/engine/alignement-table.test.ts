import { describe, expect, it } from 'vitest';
import { MODULES } from '../definition';
import {
  alignementCellule,
  alignementParDefaut,
  assainirReglages,
  fusionnerReglage,
  lireReglagesStockes,
  nombreReglages,
  REGLAGES_PAR_DEFAUT,
  type ReglagesAlignement,
} from './alignement-table';

describe('default column alignment', () => {
  it.each([
    ['prix', 'montant', 'right'],
    ['x', 'decimal', 'right'],
    ['x', 'entier', 'right'],
    ['reste_a_payer', 'calcule', 'right'],
    ['nb_jours', 'calcule', 'right'],
    ['libelle', 'calcule', 'left'],
    ['frais_dossier', 'texte', 'right'],
    ['Tarif_Base', 'select', 'right'],
    ['nb_jours', 'texte', 'left'],
    ['jour', 'date', 'center'],
    ['x', 'statut', 'center'],
    ['code_x', 'texte', 'center'],
    ['  reference_y', 'texte', 'center'],
    ['id', 'texte', 'center'],
    ['id client', 'texte', 'center'],
    ['idee', 'texte', 'left'],
    ['etat_piece', 'select', 'center'],
    ['derniere_date', 'texte', 'center'],
    ['designation', 'texte', 'left'],
  ])('%j (%s) → %s', (cle, type, attendu) => {
    expect(alignementParDefaut(cle, type)).toBe(attendu);
  });

  it('centres codes and dates and right-aligns the numbers of this definition', () => {
    const parAlignement: Record<string, string[]> = { left: [], center: [], right: [] };
    for (const m of MODULES) {
      for (const cle of m.colonnes) {
        const type = m.champs.find((c) => c.cle === cle)?.type ?? 'texte';
        parAlignement[alignementParDefaut(cle, type)]?.push(cle);
      }
    }
    expect(new Set(parAlignement['right'])).toEqual(
      new Set(['coefficient', 'duree_minutes', 'note_obtenue', 'montant_attendu']),
    );
    expect(parAlignement['center']?.every((c) => /^(code|reference)_|^date_/.test(c))).toBe(true);
  });
});

describe('effective cell alignment', () => {
  const reglages: ReglagesAlignement = {
    densiteGlobale: 'compact',
    colonnes: { montant: { h: 'center', pad: 'confort' } },
    cellules: { 'r1::montant': { h: 'left' }, '__header__::montant': { v: 'top' } },
  };

  it.each([
    ['the cell wins', 'r1', 'montant', { h: 'left', v: 'middle', pad: 'confort' }],
    ['then the column', 'r2', 'montant', { h: 'center', v: 'middle', pad: 'confort' }],
    [
      'header cells are cells of "__header__"',
      '__header__',
      'montant',
      { h: 'center', v: 'top', pad: 'confort' },
    ],
    ['then the defaults and the density', 'r1', 'date_x', { h: 'center', v: 'middle', pad: 'compact' }],
    [
      'inherited object keys are no settings',
      'r1',
      'constructor',
      { h: 'left', v: 'middle', pad: 'compact' },
    ],
  ])('%s', (_cas, id, cle, attendu) => {
    const type = cle === 'montant' ? 'montant' : cle === 'date_x' ? 'date' : 'texte';
    expect(alignementCellule(reglages, id, cle, type)).toEqual(attendu);
  });

  it('counts the entries and a density other than normal', () => {
    expect(nombreReglages(reglages)).toBe(4);
    expect(nombreReglages(REGLAGES_PAR_DEFAUT)).toBe(0);
  });

  it('merges a choice into an existing entry', () => {
    const apres = fusionnerReglage(reglages, 'colonnes', 'montant', { v: 'bottom' });
    expect(apres.colonnes['montant']).toEqual({ h: 'center', pad: 'confort', v: 'bottom' });
    expect(reglages.colonnes['montant']).toEqual({ h: 'center', pad: 'confort' });
  });
});

describe('stored settings', () => {
  it.each([
    ['absent', null],
    ['not JSON', '{oops'],
    ['an array', '[1,2]'],
    ['a number', '12'],
  ])('%s storage counts as no settings', (_cas, texte) => {
    expect(lireReglagesStockes(texte)).toEqual({});
  });

  it('keeps only known values and drops emptied entries', () => {
    const texte = JSON.stringify({
      module1: {
        densiteGlobale: 'serre',
        colonnes: { a: { h: 'right', v: 'haut', pad: 'confort', x: 1 }, b: { h: 'justify' }, c: 'left' },
        cellules: { 'r::a': { v: 'bottom' }, 'r::b': {}, __proto__: { h: 'left' } },
      },
      module2: 'rien',
    });
    const lus = lireReglagesStockes(texte);
    expect(lus['module1']).toEqual({
      densiteGlobale: 'normal',
      colonnes: { a: { h: 'right', pad: 'confort' } },
      cellules: { 'r::a': { v: 'bottom' } },
    });
    expect(lus['module2']).toEqual(REGLAGES_PAR_DEFAUT);
  });

  it('keeps a "__proto__" key as plain data', () => {
    const lus = assainirReglages(JSON.parse('{"colonnes":{"__proto__":{"h":"left"}}}'));
    expect(Object.getPrototypeOf(lus.colonnes)).toBe(Object.prototype);
    expect(Object.hasOwn(lus.colonnes, '__proto__')).toBe(true);
  });
});
