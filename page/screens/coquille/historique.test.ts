import { describe, expect, it } from 'vitest';
import {
  empiler,
  etapeRetour,
  HISTORIQUE_MAX,
  historiqueApresOuverture,
  placePrecedente,
  type OuvertAuRetour,
  type Place,
} from './historique';

const ACCUEIL: Place = { ecran: 'accueil' };
const mod = (id: string): Place => ({ ecran: 'module', moduleId: id });

describe('pushing a place', () => {
  it.each<[string, Place, Place, Place[]]>([
    ['another module', mod('module1'), mod('module2'), [mod('module1')]],
    ['the same module', mod('module1'), mod('module1'), []],
    ['the same screen', { ecran: 'parametres' }, { ecran: 'parametres' }, []],
    [
      'a missing sub-section equal to an empty one',
      { ecran: 'aide', sousRubrique: '' },
      { ecran: 'aide' },
      [],
    ],
    [
      'another sub-section',
      { ecran: 'aide', sousRubrique: 'module1' },
      { ecran: 'aide' },
      [{ ecran: 'aide', sousRubrique: 'module1' }],
    ],
  ])('from the current place to %s', (_cas, courante, cible, attendu) => {
    expect(empiler([], courante, cible)).toEqual(attendu);
  });

  it('keeps only the last 40 places after 45 moves', () => {
    let historique: Place[] = [];
    let courante: Place = ACCUEIL;
    for (let i = 1; i <= 45; i += 1) {
      const cible = mod(`m${i}`);
      historique = empiler(historique, courante, cible);
      courante = cible;
    }
    expect(historique).toHaveLength(HISTORIQUE_MAX);
    expect(historique[0]).toEqual(mod('m5'));
    expect(historique.at(-1)).toEqual(mod('m44'));
  });

  it.each<[string, Place, boolean, Place[]]>([
    ['home', ACCUEIL, false, []],
    ['a reset', { ecran: 'parametres' }, true, []],
    ['another screen', { ecran: 'parametres' }, false, [mod('module2'), mod('module3')]],
  ])('opening %s', (_cas, cible, reinitialiser, attendu) => {
    expect(historiqueApresOuverture([mod('module2')], mod('module3'), cible, reinitialiser)).toEqual(attendu);
  });
});

describe('the back action', () => {
  const rien: OuvertAuRetour = {
    calendrierOuvert: false,
    gardeOuverte: false,
    sauvegardeOuverte: false,
    conflitsEnAttente: false,
    menuOuvert: false,
  };

  it.each<[Partial<OuvertAuRetour>, string]>([
    [{ calendrierOuvert: true, gardeOuverte: true, menuOuvert: true }, 'fermer-calendrier'],
    [{ gardeOuverte: true, sauvegardeOuverte: true, menuOuvert: true }, 'abandonner-navigation'],
    [{ sauvegardeOuverte: true, conflitsEnAttente: true }, 'fermer-sauvegarde'],
    [{ conflitsEnAttente: true, menuOuvert: true }, 'abandonner-conflits'],
    [{ menuOuvert: true }, 'fermer-menus'],
    [{}, 'module'],
  ])('with %o open first does %s', (ouvert, etape) => {
    expect(etapeRetour({ ...rien, ...ouvert })).toBe(etape);
  });

  it.each<[string, Place[], Place, ReturnType<typeof placePrecedente>]>([
    [
      'the last remembered place',
      [ACCUEIL, mod('module1')],
      mod('module2'),
      { place: mod('module1'), historique: [ACCUEIL] },
    ],
    [
      'the bare screen of a sub-section',
      [],
      { ecran: 'aide', sousRubrique: 'module2' },
      { place: { ecran: 'aide' }, historique: [] },
    ],
    ['home from another screen', [], { ecran: 'parametres' }, { place: ACCUEIL, historique: [] }],
    ['nowhere from home', [], ACCUEIL, null],
  ])('leads to %s', (_cas, historique, courante, attendu) => {
    expect(placePrecedente(historique, courante)).toEqual(attendu);
  });
});
