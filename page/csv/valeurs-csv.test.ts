import { describe, expect, it } from 'vitest';
import { moduleParId, type DefinitionChamp } from '../definition';
import { lireNombre, valeurCellule } from './valeurs-csv';

const PROGRAMME = moduleParId('module1')!;
const ANNALES = moduleParId('module3')!;

function champ(module: typeof PROGRAMME, type: string): DefinitionChamp {
  return module.champs.find((c) => c.type === type)!;
}

const MONTANT = champ(PROGRAMME, 'montant');
const ENTIER = champ(PROGRAMME, 'entier');
const DECIMAL = champ(ANNALES, 'decimal');
const DATE = champ(PROGRAMME, 'date');
const STATUT = champ(PROGRAMME, 'statut');

describe('lireNombre', () => {
  it.each([
    ['9 500', 9500],
    ['9\u00a0500', 9500],
    ['9\u202f500', 9500],
    ['9 500 FCFA', 9500],
    ['9\u00a0500\u00a0FCFA', 9500],
    ['2 000 F', 2000],
    ['2000 F CFA', 2000],
    ['1 234,56', 1234.56],
    ['12,5 €', 12.5],
    ['13,5', 13.5],
    ['13.5', 13.5],
    ['2500.5', 2500.5],
    [',5', 0.5],
    ['-2,25', -2.25],
    ['\u22123', -3],
    ['+7', 7],
    ['1.234,56', 1234.56],
    ['1,234.56', 1234.56],
    ['1.234.567', 1234567],
    ['1,234,567', 1234567],
    ['1,500', 1.5],
    ['1e3', 1000],
    ['abc', undefined],
    ['12abc', undefined],
    ['0x10', undefined],
    ['Infinity', undefined],
    ['1,234,5', undefined],
    ['1.23.4', undefined],
    ['5,', undefined],
    ['FCFA', undefined],
  ])('%j reads as %s', (cellule, attendu) => {
    expect(lireNombre(cellule, false)).toBe(attendu);
  });

  it.each([
    ['1.500', true, 1500],
    ['1.500', false, 1.5],
    ['12.500', true, 12500],
    ['0.500', true, 0.5],
    ['1.50', true, 1.5],
    ['1.5000', true, 1.5],
  ])('%j with thousands at the point %s reads as %d', (cellule, milliers, attendu) => {
    expect(lireNombre(cellule, milliers)).toBe(attendu);
  });
});

describe('valeurCellule', () => {
  it.each([
    ['an amount with its label', MONTANT, '9 500 FCFA', { valeur: 9500 }],
    ['an amount grouped by a point', MONTANT, '1.500', { valeur: 1500 }],
    ['a count grouped by a point', ENTIER, '1.500', { valeur: 1500 }],
    ['a mark with a decimal point', DECIMAL, '1.500', { valeur: 1.5 }],
    ['an empty amount', MONTANT, '', { valeur: 0 }],
    ['an unreadable amount', MONTANT, 'environ mille', { valeur: 0, raison: 'nombre' }],
    ['a negative amount', MONTANT, '-500', { valeur: -500, raison: 'negatif' }],
    ['a negative count', ENTIER, '-2', { valeur: -2, raison: 'negatif' }],
    ['a real date', DATE, '28/02/2027', { valeur: '28/02/2027' }],
    ['a date without leading zeros', DATE, '5/4/2027', { valeur: '05/04/2027' }],
    ['a date with hyphens', DATE, '05-04-2027', { valeur: '05/04/2027' }],
    ['a year-month-day date', DATE, '2027-04-05', { valeur: '05/04/2027' }],
    ['a day that does not exist', DATE, '31/02/2027', { valeur: '31/02/2027', raison: 'date' }],
    ['a date in words', DATE, 'demain', { valeur: 'demain', raison: 'date' }],
    ['an empty date', DATE, '', { valeur: '' }],
    ['a status in another case', STATUT, 'maîtrisé', { valeur: 'Maîtrisé' }],
    ['a status outside the list', STATUT, 'Inventé', { valeur: 'Inventé', raison: 'choix' }],
    ['an empty status', STATUT, '', { valeur: '' }],
  ])('%s', (_cas, champLu, cellule, attendu) => {
    expect(valeurCellule(champLu, cellule)).toEqual(attendu);
  });
});
