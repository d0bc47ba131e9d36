import { describe, expect, it } from 'vitest';
import { afficherMontant, afficherNombre, analyserNombre, texteValeurAffichee } from './nombres';

const FINE = '\u202F';
const INSECABLE = '\u00A0';

/** Code points of a text, so a wrong kind of space cannot hide in a passing comparison. */
function points(texte: string): string[] {
  return [...texte].map((c) => `U+${c.codePointAt(0)?.toString(16).toUpperCase().padStart(4, '0')}`);
}

describe('analyserNombre', () => {
  it.each([
    ['13,5', true, 13.5],
    ['13.5', true, 13.5],
    ['1 234,5678', true, 1234.5678],
    [`1${INSECABLE}234${FINE}567`, false, 1234567],
    ['12,5', false, 125],
    ['12.5', false, 125],
    ['-7,25', true, -7.25],
    ['-3', false, -3],
    ['25 000 FCFA', false, 25000],
    ['abc', false, ''],
    ['', true, ''],
    ['-', true, ''],
    ['.', true, ''],
    [',', true, ''],
    ['-.', true, ''],
    ['-', false, ''],
    // Only the first comma is a decimal separator; later commas are dropped like any stray character, while a
    // second point is kept and makes the text unreadable.
    ['1.2.3', true, ''],
    ['1,2,3', true, 1.23],
    ['5-3', false, ''],
    ['13,', true, 13],
    [',5', true, 0.5],
  ])('%j (décimal %s) donne %j', (texte, decimal, attendu) => {
    expect(analyserNombre(texte, decimal)).toBe(attendu);
  });
});

describe('afficherNombre', () => {
  it.each([
    [1234.5, 'decimal', `1${FINE}234,5`],
    [1234.5678, 'decimal', `1${FINE}234,5678`],
    [1234.56789, 'decimal', `1${FINE}234,5679`],
    [13.5, 'decimal', '13,5'],
    [-0.5, 'decimal', '-0,5'],
    [-0.00001, 'decimal', '0'],
    [10, 'decimal', '10'],
    [25000, 'montant', `25${FINE}000`],
    [25000, 'entier', `25${FINE}000`],
    [1234567.9, 'entier', `1${FINE}234${FINE}567`],
    [-1234.9, 'montant', `-1${FINE}234`],
    ['25000', 'montant', `25${FINE}000`],
    ['12,5', 'decimal', '12,5'],
    ['n/a', 'entier', 'n/a'],
    ['', 'entier', ''],
    [null, 'decimal', ''],
    [undefined, 'montant', ''],
  ])('%j (%s) sans le focus donne %j', (valeur, type, attendu) => {
    expect(points(afficherNombre(valeur, type, false))).toEqual(points(attendu));
  });

  it.each([
    [1234.5, 'decimal', '1234.5'],
    [25000, 'montant', '25000'],
    ['', 'entier', ''],
  ])('%j (%s) avec le focus s’écrit simplement : %j', (valeur, type, attendu) => {
    expect(afficherNombre(valeur, type, true)).toBe(attendu);
  });
});

describe('afficherMontant', () => {
  it.each([
    [25000, 'FCFA', `25${INSECABLE}000 FCFA`],
    [1234567.4, 'FCFA', `1${INSECABLE}234${INSECABLE}567 FCFA`],
    [2.5, 'FCFA', '3 FCFA'],
    [-2.5, 'FCFA', '-2 FCFA'],
    [-2.6, 'FCFA', '-3 FCFA'],
    [-0.4, 'FCFA', '0 FCFA'],
    [0.49999999999999994, 'FCFA', '0 FCFA'],
    [1234.5678, 'CDF', `1${INSECABLE}235 CDF`],
    [-1234567, 'CDF', `-1${INSECABLE}234${INSECABLE}567 CDF`],
    [Number.NaN, 'FCFA', '0 FCFA'],
    ['abc', 'FCFA', '0 FCFA'],
    ['', 'FCFA', '0 FCFA'],
    ['3000', 'FCFA', `3${INSECABLE}000 FCFA`],
  ])('%j avec %s donne %j', (n, devise, attendu) => {
    expect(points(afficherMontant(n, devise))).toEqual(points(attendu));
  });

  it('prend "FCFA" par défaut', () => {
    expect(afficherMontant(500)).toBe('500 FCFA');
  });

  it('sépare la devise par un blanc ordinaire', () => {
    expect(afficherMontant(25000).codePointAt(6)).toBe(0x20);
  });
});

describe('texteValeurAffichee', () => {
  it.each([
    ['decimal', 13.5, '13,5'],
    ['decimal', '13.5', '13,5'],
    ['calcule', '-0.25', '-0,25'],
    ['entier', 12, '12'],
    ['texte', 'Version 2.1', 'Version 2.1'],
    ['texte', '13.5', '13.5'],
    ['decimal', Number.NaN, ''],
    ['decimal', null, ''],
    [undefined, 4.75, '4,75'],
  ])('%s %j → %j', (type, valeur, attendu) => {
    expect(texteValeurAffichee(type, valeur)).toBe(attendu);
  });
});
