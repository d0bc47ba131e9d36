import { describe, expect, it } from 'vitest';
import type { DefinitionChamp } from '../definition';
import { avecUnite, uniteOmise } from './unite-champ';

function champ(libelle: string, type: DefinitionChamp['type'], cle = 'valeur') {
  return { cle, type, libelle };
}

describe('uniteOmise', () => {
  it.each([
    ['Durée réelle (min)', 'entier', 'Durée réelle', 'min'],
    ['Durée (min)', 'entier', 'Durée (min)', ''],
    ['Note obtenue /20', 'decimal', 'Note obtenue', '/20'],
    ['Note obtenue /20', 'decimal', 'Note obtenue /20', ''],
    ['Objectif / 20', 'decimal', 'Objectif', '/20'],
    ['Taux (%)', 'decimal', 'Taux', '%'],
    ['Coefficient', 'entier', 'Coefficient', ''],
    ['Remarque (à compléter plus tard)', 'entier', 'Remarque', ''],
    ['Durée réelle (min)', 'texte', 'Durée réelle', ''],
  ] as const)('%s (%s) presented as « %s » → « %s »', (libelle, type, label, attendue) => {
    expect(uniteOmise(champ(libelle, type), label)).toBe(attendue);
  });

  it('leaves amounts alone: their displayed value carries the currency', () => {
    expect(uniteOmise(champ('Reste (min)', 'calcule', 'reste_a_payer'), 'Reste')).toBe('');
  });
});

describe('avecUnite', () => {
  it.each([
    ['170', 'min', '170\u00a0min'],
    ['13,5', '/20', '13,5/20'],
    ['', 'min', ''],
    ['4', '', '4'],
  ])('%s + %s → %s', (valeur, unite, attendu) => {
    expect(avecUnite(valeur, unite)).toBe(attendu);
  });
});
