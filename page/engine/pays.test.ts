import { describe, expect, it } from 'vitest';
import { PAYS, libelleOptionPays, paysParCode } from './pays';

describe('pays', () => {
  it('liste les treize pays dans l’ordre d’affichage', () => {
    expect(PAYS.map((p) => p.code)).toEqual([
      'CM',
      'CF',
      'CG',
      'GA',
      'TD',
      'BJ',
      'BF',
      'CI',
      'ML',
      'NE',
      'SN',
      'TG',
      'CD',
    ]);
  });

  it.each([
    ['CM', 'Cameroun', '+237', 'XAF', 'FCFA'],
    ['SN', 'Sénégal', '+221', 'XOF', 'FCFA'],
    ['CD', 'République démocratique du Congo', '+243', 'CDF', 'CDF'],
    ['XX', 'République du Congo', '+242', 'XAF', 'FCFA'],
    ['', 'République du Congo', '+242', 'XAF', 'FCFA'],
    ['cm', 'République du Congo', '+242', 'XAF', 'FCFA'],
  ])('le code %j donne %s', (code, nom, indicatif, devise, deviseAffichee) => {
    expect(paysParCode(code)).toMatchObject({ nom, indicatif, devise, deviseAffichee });
  });

  it.each([
    ['CM', 'Cameroun (+237 — FCFA)'],
    ['CD', 'République démocratique du Congo (+243 — CDF)'],
  ])('présente %s comme %j', (code, libelle) => {
    expect(libelleOptionPays(paysParCode(code))).toBe(libelle);
  });
});
