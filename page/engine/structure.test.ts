import { describe, expect, it } from 'vitest';
import { changerPays, normaliserStructure, STRUCTURE_DEFAUT } from './structure';

describe('structure', () => {
  it.each([
    ['nothing stored', undefined],
    ['a text', 'Lycée'],
    ['a list', ['Lycée']],
  ])('gives the defaults for %s', (_cas, brut) => {
    expect(normaliserStructure(brut)).toEqual(STRUCTURE_DEFAUT);
  });

  it('keeps well-typed stored fields and lets every other field take its default', () => {
    expect(
      normaliserStructure({
        nomOrganisme: 'Lycée Awa',
        paysCode: 'SN',
        devise: 42,
        apposerCachet: true,
        afficherLogo: 'oui',
        niveaux: ['Académie', 3, 'Lycée'],
        logoDataUrl: 'data:image/png;base64,AAAA',
        cachetDataUrl: '',
        inconnu: 'x',
      }),
    ).toEqual({
      ...STRUCTURE_DEFAUT,
      nomOrganisme: 'Lycée Awa',
      paysCode: 'SN',
      apposerCachet: true,
      niveaux: ['Académie', 'Lycée'],
      logoDataUrl: 'data:image/png;base64,AAAA',
    });
  });

  it('keeps an empty organisation name as typed', () => {
    expect(normaliserStructure({ nomOrganisme: '' }).nomOrganisme).toBe('');
  });

  it.each([
    ['SN', 'FCFA', 'Sénégal\nDevise : FCFA (XOF)'],
    ['CD', 'CDF', 'République démocratique du Congo\nDevise : CDF (CDF)'],
    ['CM', 'FCFA', 'Cameroun\nDevise : FCFA (XAF)'],
  ])('choosing %s sets the currency %s and rewrites hand-written notes', (code, devise, mentions) => {
    const avant = { ...normaliserStructure(undefined), mentionsDroite: 'Mes mentions', nomOrganisme: 'Awa' };
    expect(changerPays(avant, code)).toEqual({ ...avant, paysCode: code, devise, mentionsDroite: mentions });
  });

  it('defaults to the Republic of the Congo in FCFA', () => {
    expect(STRUCTURE_DEFAUT).toMatchObject({
      paysCode: 'CG',
      devise: 'FCFA',
      mentionsDroite: 'République du Congo\nDevise : FCFA (XAF)',
      signataireFonction: 'Le Responsable',
    });
  });
});
