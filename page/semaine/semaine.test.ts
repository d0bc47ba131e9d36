import { describe, expect, it } from 'vitest';
import { cleJour } from '../objectif/dates-jour';
import { joursDeLaSemaine, libelleSemaine, lireCleJour, lundiDe, nomJour } from './semaine';

const jour = (cle: string) => {
  const j = lireCleJour(cle);
  if (!j) throw new Error(cle);
  return j;
};

describe('weeks from Monday to Sunday', () => {
  it.each([
    ['a Tuesday', '2026-12-15', '2026-12-14'],
    ['a Monday is its own week start', '2026-12-14', '2026-12-14'],
    ['a Sunday belongs to the week before it', '2026-12-20', '2026-12-14'],
    ['across a month', '2026-10-01', '2026-09-28'],
    ['across a year', '2027-01-02', '2026-12-28'],
    ['a leap day', '2028-02-29', '2028-02-28'],
    ['across the leap day', '2028-03-01', '2028-02-28'],
    ['the last Sunday of March (clocks change)', '2027-03-28', '2027-03-22'],
  ])('%s: %s starts on %s', (_cas, cle, lundi) => {
    expect(cleJour(lundiDe(jour(cle)))).toBe(lundi);
  });

  it('lists seven days across a year end', () => {
    expect(joursDeLaSemaine(jour('2026-12-28')).map(cleJour)).toEqual([
      '2026-12-28',
      '2026-12-29',
      '2026-12-30',
      '2026-12-31',
      '2027-01-01',
      '2027-01-02',
      '2027-01-03',
    ]);
  });

  it.each([
    ['2026-12-14', 'Semaine du 14 au 20 décembre 2026'],
    ['2026-11-30', 'Semaine du 30 novembre au 6 décembre 2026'],
    ['2026-12-28', 'Semaine du 28 décembre 2026 au 3 janvier 2027'],
    ['2027-02-01', 'Semaine du 1er au 7 février 2027'],
    ['2026-02-23', 'Semaine du 23 février au 1er mars 2026'],
  ])('names the week of %s "%s"', (lundi, libelle) => {
    expect(libelleSemaine(jour(lundi))).toBe(libelle);
  });

  it.each([
    ['2026-12-15', 'mardi 15 décembre'],
    ['2027-01-03', 'dimanche 3 janvier'],
    ['2026-12-01', 'mardi 1er décembre'],
  ])('names the day %s "%s"', (cle, nom) => {
    expect(nomJour(jour(cle))).toBe(nom);
  });

  it.each(['2026-02-30', '2026-13-01', '15/12/2026', '', '2026-1-05'])('reads no day from "%s"', (cle) => {
    expect(lireCleJour(cle)).toBeUndefined();
  });
});
