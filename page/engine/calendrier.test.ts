import { describe, expect, it } from 'vitest';
import {
  anneesCalendrier,
  avancerDecennie,
  decalagePremierJour,
  decalerJour,
  decalerMois,
  grilleMois,
  libelleJour,
  moisInitial,
  reculerDecennie,
} from './calendrier';

describe('calendrier', () => {
  it('propose 131 années de 1920 à 2050', () => {
    const annees = anneesCalendrier();
    expect(annees).toHaveLength(131);
    expect(annees[0]).toBe(1920);
    expect(annees.at(-1)).toBe(2050);
  });

  it.each([
    [1925, reculerDecennie, 1920],
    [1940, reculerDecennie, 1930],
    [1920, reculerDecennie, 1920],
    [2045, avancerDecennie, 2050],
    [2030, avancerDecennie, 2040],
    [2050, avancerDecennie, 2050],
  ])('depuis %i le saut de dix ans reste dans les bornes', (annee, saut, attendu) => {
    expect(saut(annee)).toBe(attendu);
  });

  it.each([
    // 1 November 2026 is a Sunday, 1 February 2027 a Monday, 1 February 2028 a Tuesday.
    [2026, 11, 6, 30],
    [2027, 2, 0, 28],
    [2028, 2, 1, 29],
    [1920, 1, 3, 31],
  ])('%i-%i : %i cases vides puis %i jours (semaine commençant le lundi)', (annee, mois, vides, jours) => {
    expect(decalagePremierJour(annee, mois)).toBe(vides);
    const grille = grilleMois(annee, mois);
    expect(grille.slice(0, vides).every((c) => c === null)).toBe(true);
    expect(grille.slice(vides)).toEqual(Array.from({ length: jours }, (_, i) => i + 1));
  });

  it.each([
    ['20/11/2026', '01/03/2030', { mois: 11, annee: 2026 }],
    ['31/04/2027', '01/03/2030', { mois: 3, annee: 2030 }],
    ['', '01/03/2030', { mois: 3, annee: 2030 }],
    ['10/05/1905', '01/03/2030', { mois: 5, annee: 1920 }],
    ['10/05/2099', '01/03/2030', { mois: 5, annee: 2050 }],
  ])('ouvre sur le mois de %j (aujourd’hui %j)', (valeur, aujourdhui, attendu) => {
    expect(moisInitial(valeur, aujourdhui)).toEqual(attendu);
  });
});

describe('le déplacement au clavier dans la grille', () => {
  const j = (jour: number, mois: number, annee: number) => ({ jour, mois, annee });
  it.each([
    ['un jour plus loin en fin de mois', j(31, 1, 2027), 1, j(1, 2, 2027)],
    ['une semaine avant, en changeant d’année', j(3, 1, 2027), -7, j(27, 12, 2026)],
    ['un 29 février', j(28, 2, 2028), 1, j(29, 2, 2028)],
    ['au-delà de la dernière année', j(31, 12, 2050), 1, null],
    ['avant la première année', j(1, 1, 1920), -1, null],
  ])('%s', (_cas, depart, decalage, arrivee) => {
    expect(decalerJour(depart, decalage)).toEqual(arrivee);
  });

  it.each([
    ['le 31 vers un mois de 30 jours', j(31, 3, 2027), 1, j(30, 4, 2027)],
    ['le 31 janvier vers février', j(31, 1, 2027), 1, j(28, 2, 2027)],
    ['un mois avant janvier', j(15, 1, 2027), -1, j(15, 12, 2026)],
    ['une année plus loin', j(29, 2, 2028), 12, j(28, 2, 2029)],
    ['au-delà de la dernière année', j(15, 12, 2050), 1, null],
  ])('%s', (_cas, depart, decalage, arrivee) => {
    expect(decalerMois(depart, decalage)).toEqual(arrivee);
  });

  it.each([
    [j(4, 1, 2027), 'lundi 4 janvier 2027'],
    [j(1, 11, 2026), 'dimanche 1er novembre 2026'],
    [j(29, 2, 2028), 'mardi 29 février 2028'],
  ])('%o se lit « %s »', (jour, libelle) => {
    expect(libelleJour(jour)).toBe(libelle);
  });
});
