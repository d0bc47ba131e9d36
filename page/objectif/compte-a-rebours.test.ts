import { describe, expect, it } from 'vitest';
import { MODULES } from '../definition';
import { prochaineEpreuve, texteCompteARebours } from './compte-a-rebours';

const EPREUVES = MODULES[3];
if (!EPREUVES) throw new Error('module4 absent');
const exemples = EPREUVES.exemples.map((e, i) => ({ ...e, id: `ex-module4-${i + 1}`, est_formation: false }));
const tables = (lignes: readonly Record<string, unknown>[]) => ({ [EPREUVES.table]: lignes });

describe('countdown to the next official exam', () => {
  it.each([
    [
      new Date(2026, 11, 14, 17, 0),
      'J-37 · Inscription officielle au Baccalauréat unique + timbre + photos · 20/01/2027 · Secrétariat Lycée Central',
    ],
    [
      new Date(2027, 0, 20, 23, 59),
      "Aujourd'hui · Inscription officielle au Baccalauréat unique + timbre + photos · 20/01/2027 · Secrétariat Lycée Central",
    ],
    [
      new Date(2027, 0, 21, 0, 1),
      "J-111 · Épreuve physique d'EPS et contrôle d'aptitude médicale · 12/05/2027 · Stade Municipal",
    ],
    [
      new Date(2027, 2, 1, 8, 0),
      "J-72 · Épreuve physique d'EPS et contrôle d'aptitude médicale · 12/05/2027 · Stade Municipal",
    ],
  ])('on %s reads the next one', (maintenant, texte) => {
    const prochaine = prochaineEpreuve(tables(exemples), maintenant);
    expect(prochaine && texteCompteARebours(prochaine)).toBe(texte);
  });

  it('is absent once the last exam is past, and without exams', () => {
    expect(prochaineEpreuve(tables(exemples), new Date(2027, 5, 16))).toBeUndefined();
    expect(prochaineEpreuve({}, new Date(2027, 0, 1))).toBeUndefined();
  });

  it('skips training, cancelled and undated records, and leaves out an empty centre', () => {
    const lignes = [
      ...exemples,
      { id: 'f', date_epreuve: '15/12/2026', intitule_obligation: 'Formation', est_formation: true },
      { id: 'a', date_epreuve: '15/12/2026', intitule_obligation: 'Annulée', statut: 'Annulée' },
      { id: 'd', date_epreuve: 'bientôt', intitule_obligation: 'Sans date' },
      {
        id: 'v',
        date_epreuve: '16/12/2026',
        intitule_obligation: '',
        nature_obligation: 'Retrait convocation',
      },
    ];
    const prochaine = prochaineEpreuve(tables(lignes), new Date(2026, 11, 14, 9));
    expect(prochaine && texteCompteARebours(prochaine)).toBe('J-2 · Retrait convocation · 16/12/2026');
  });
});
