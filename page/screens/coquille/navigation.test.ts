import { describe, expect, it } from 'vitest';
import {
  barreBasVisible,
  ETAT_NAVIGATION_INITIAL,
  reduireNavigation,
  type ActionNavigation,
  type EtatNavigation,
} from './navigation';
import { placePrecedente, placeCourante } from './historique';

const module = (id: string): ActionNavigation => ({ type: 'naviguer', navigation: { genre: 'module', id } });
const ecran = (e: 'accueil' | 'parametres', reinitialiser = false): ActionNavigation => ({
  type: 'naviguer',
  navigation: { genre: 'ecran', ecran: e, reinitialiser },
});

function jouer(actions: readonly ActionNavigation[], depart = ETAT_NAVIGATION_INITIAL): EtatNavigation {
  return actions.reduce(reduireNavigation, depart);
}

/** The back action's last step, as the shell applies it. */
function retour(etat: EtatNavigation): EtatNavigation {
  const precedente = placePrecedente(
    etat.historique,
    placeCourante(etat.ecran, etat.moduleId, etat.sousRubrique),
  );
  return precedente ? reduireNavigation(etat, { type: 'revenir', ...precedente }) : etat;
}

const ou = (etat: EtatNavigation) => (etat.ecran === 'module' ? etat.moduleId : etat.ecran);

describe('navigation', () => {
  it('goes back from module2 to module1, then home, then nowhere', () => {
    const etats = [jouer([module('module1'), module('module2')])];
    for (let i = 0; i < 3; i += 1) etats.push(retour(etats.at(-1) as EtatNavigation));
    expect(etats.map(ou)).toEqual(['module2', 'module1', 'accueil', 'accueil']);
    expect(etats.at(-1)?.historique).toEqual([]);
  });

  it('adds one entry when the same module is opened twice', () => {
    expect(jouer([module('module1'), module('module1')]).historique).toEqual([{ ecran: 'accueil' }]);
  });

  it('empties the history on the way home and on a reset', () => {
    expect(jouer([module('module1'), module('module2'), ecran('accueil')]).historique).toEqual([]);
    expect(jouer([module('module1'), module('module2'), ecran('parametres', true)]).historique).toEqual([]);
  });

  it('closes both menus and resets the module view on every move, and asks for a scroll', () => {
    const etat = jouer([
      module('module1'),
      { type: 'vue-module', vue: 'fiche' },
      { type: 'basculer-menu-plus' },
      module('module4'),
    ]);
    expect(etat).toMatchObject({
      menuPlus: false,
      menuModules: false,
      vueModule: 'liste',
      moduleId: 'module4',
    });
    expect(etat.arrivee).toEqual({ numero: 2, defiler: true });
  });

  it('toggles one menu and closes the other', () => {
    const etat = jouer([{ type: 'basculer-menu-modules' }, { type: 'basculer-menu-plus' }]);
    expect(etat).toMatchObject({ menuModules: false, menuPlus: true });
    expect(jouer([{ type: 'basculer-menu-plus' }], etat).menuPlus).toBe(false);
  });

  describe('the unsaved-form guard', () => {
    const sale = jouer([
      module('module3'),
      { type: 'vue-module', vue: 'formulaire' },
      { type: 'module-sale', sale: true },
      { type: 'basculer-menu-plus' },
    ]);

    it('holds the move and closes the menus', () => {
      const etat = jouer([module('module5')], sale);
      expect(etat).toMatchObject({
        ecran: 'module',
        moduleId: 'module3',
        menuPlus: false,
        vueModule: 'formulaire',
      });
      expect(etat.enAttente).toEqual({ genre: 'module', id: 'module5' });
    });

    it('drops the move on "Continuer la saisie"', () => {
      const etat = jouer([module('module5'), { type: 'continuer-saisie' }], sale);
      expect(etat).toMatchObject({
        moduleId: 'module3',
        moduleSale: true,
        enAttente: null,
        vueModule: 'formulaire',
      });
    });

    it('makes the move on "Quitter sans enregistrer"', () => {
      const etat = jouer([module('module5'), { type: 'quitter-sans-enregistrer' }], sale);
      expect(etat).toMatchObject({
        moduleId: 'module5',
        moduleSale: false,
        enAttente: null,
        vueModule: 'liste',
      });
      expect(etat.historique).toEqual([{ ecran: 'accueil' }, { ecran: 'module', moduleId: 'module3' }]);
    });

    it('is not consulted outside the module screen', () => {
      const etat = jouer([ecran('parametres'), { type: 'module-sale', sale: true }, module('module2')]);
      expect(ou(etat)).toBe('module2');
    });
  });

  it.each([
    [true, 'accueil', 'liste', true],
    [true, 'module', 'liste', true],
    [true, 'module', 'formulaire', false],
    [true, 'module', 'fiche', false],
    [false, 'parametres', 'liste', false],
  ] as const)('bottom bar setting %s on %s in view %s shows: %s', (reglage, e, vue, attendu) => {
    expect(barreBasVisible(reglage, e, vue)).toBe(attendu);
  });
});
