import { describe, expect, it } from 'vitest';
import { champ } from '../definition/formules';
import { moduleParId } from '../definition';
import { controlerCreationRapide, controlerFormulaire } from './formulaire-controles';

const CHAMPS = [
  champ('code', 'Code', 'texte', { obligatoire: true }),
  champ('jour', 'Jour', 'date', { obligatoire: true }),
  champ('echeance', 'Échéance', 'date'),
  champ('nombre', 'Nombre', 'entier'),
  champ('somme', 'Somme', 'montant', { obligatoire: true }),
  champ('ecart', 'Écart', 'decimal'),
];

describe('controlerFormulaire', () => {
  it.each([
    ['everything valid', { code: 'A', jour: '01/02/2027', somme: 0, ecart: -3.5 }, {}],
    [
      'blank required fields, all at once',
      { code: '  ', jour: '', somme: '' },
      {
        code: 'Le champ « Code » est obligatoire.',
        jour: 'Le champ « Jour » est obligatoire.',
        somme: 'Le champ « Somme » est obligatoire.',
      },
    ],
    [
      'an invalid date, optional or not',
      { code: 'A', jour: '31/04/2027', echeance: '12/13/2027', somme: 1 },
      {
        jour: "La date 31/04/2027 n'existe pas dans le calendrier.",
        echeance: 'Le mois doit être compris entre 01 et 12.',
      },
    ],
    [
      'negative whole numbers and amounts, not decimals',
      { code: 'A', jour: '01/02/2027', nombre: -1, somme: '-5', ecart: -1 },
      {
        nombre: 'Le champ « Nombre » ne peut pas être négatif.',
        somme: 'Le champ « Somme » ne peut pas être négatif.',
      },
    ],
  ])('%s', (_cas, valeurs, attendu) => {
    expect(controlerFormulaire(CHAMPS, valeurs)).toEqual(attendu);
  });

  it('gives module1 with two required fields empty exactly those two messages', () => {
    const m1 = moduleParId('module1');
    if (!m1) throw new Error('module1');
    const valeurs = {
      code_matiere: 'MAT-2027-0001',
      matiere_serie: '',
      serie_bac: 'Terminale C (Maths-Physique)',
      coefficient: 4,
      chapitre_cle: '',
      date_cible: '15/01/2027',
      nb_chapitres: 3,
      montant_attendu: 0,
      montant_verse: 0,
      reste_a_payer: 0,
      statut: 'Prioritaire',
    };
    expect(controlerFormulaire(m1.champs, valeurs)).toEqual({
      matiere_serie: 'Le champ « Matière Terminale » est obligatoire.',
      chapitre_cle: 'Le champ « Chapitre prioritaire » est obligatoire.',
    });
  });
});

describe('controlerCreationRapide', () => {
  it.each([
    [
      'the first failure in field order',
      { code: '', jour: 'x', somme: '' },
      'Le champ « Code » est obligatoire.',
    ],
    [
      'an invalid date is prefixed with its label',
      { code: 'A', jour: '29/02/2027', somme: 1 },
      "Jour : La date 29/02/2027 n'existe pas dans le calendrier.",
    ],
    [
      'a negative amount',
      { code: 'A', jour: '28/02/2027', somme: -2 },
      'Le champ « Somme » ne peut pas être négatif.',
    ],
    ['all good', { code: 'A', jour: '28/02/2027', somme: 2 }, undefined],
  ])('%s', (_cas, valeurs, attendu) => {
    expect(controlerCreationRapide(CHAMPS, valeurs)).toBe(attendu);
  });
});
