// The shell's navigation state and its transitions: the current place, the history, the unsaved-form guard
// and the two menus. Side effects (scrolling, recounting) follow `arrivee`, which changes on every arrival.
import type { Ecran } from './ecrans';
import { historiqueApresOuverture, empiler, placeCourante, type Place } from './historique';

export type VueModule = 'liste' | 'formulaire' | 'fiche';

export type Navigation =
  | { readonly genre: 'module'; readonly id: string }
  | { readonly genre: 'ecran'; readonly ecran: Ecran; readonly reinitialiser: boolean };

export interface EtatNavigation {
  readonly ecran: Ecran;
  readonly moduleId: string;
  readonly sousRubrique?: string;
  readonly historique: readonly Place[];
  readonly vueModule: VueModule;
  readonly moduleSale: boolean;
  /** A navigation waiting for the user's decision about the unsaved form. */
  readonly enAttente: Navigation | null;
  readonly menuModules: boolean;
  readonly menuPlus: boolean;
  /** Counts arrivals; `defiler` asks for the window to scroll to the top. */
  readonly arrivee: { readonly numero: number; readonly defiler: boolean };
}

export type ActionNavigation =
  | { readonly type: 'naviguer'; readonly navigation: Navigation }
  | { readonly type: 'continuer-saisie' }
  | { readonly type: 'quitter-sans-enregistrer' }
  /** The back action's last step: go to a remembered place, without the guard. */
  | { readonly type: 'revenir'; readonly place: Place; readonly historique: readonly Place[] }
  | { readonly type: 'basculer-menu-modules' }
  | { readonly type: 'basculer-menu-plus' }
  | { readonly type: 'fermer-menus' }
  | { readonly type: 'module-sale'; readonly sale: boolean }
  | { readonly type: 'vue-module'; readonly vue: VueModule };

export const MODULE_INITIAL = 'module1';

export const ETAT_NAVIGATION_INITIAL: EtatNavigation = {
  ecran: 'accueil',
  moduleId: MODULE_INITIAL,
  historique: [],
  vueModule: 'liste',
  moduleSale: false,
  enAttente: null,
  menuModules: false,
  menuPlus: false,
  arrivee: { numero: 0, defiler: false },
};

function ici(etat: EtatNavigation): Place {
  return placeCourante(etat.ecran, etat.moduleId, etat.sousRubrique);
}

function arriver(etat: EtatNavigation, place: Place, historique: readonly Place[], defiler: boolean) {
  const suivant: EtatNavigation = {
    ...etat,
    ecran: place.ecran,
    moduleId: place.ecran === 'module' && place.moduleId ? place.moduleId : etat.moduleId,
    historique,
    vueModule: 'liste',
    moduleSale: false,
    enAttente: null,
    menuModules: false,
    menuPlus: false,
    arrivee: { numero: etat.arrivee.numero + 1, defiler },
  };
  if (place.sousRubrique) return { ...suivant, sousRubrique: place.sousRubrique };
  const { sousRubrique: _retire, ...sans } = suivant;
  return sans;
}

function effectuer(etat: EtatNavigation, navigation: Navigation): EtatNavigation {
  const courante = ici(etat);
  if (navigation.genre === 'module') {
    const cible = placeCourante('module', navigation.id);
    return arriver(etat, cible, empiler(etat.historique, courante, cible), true);
  }
  const cible = placeCourante(navigation.ecran, etat.moduleId);
  const historique = historiqueApresOuverture(etat.historique, courante, cible, navigation.reinitialiser);
  return arriver(etat, cible, historique, true);
}

export function reduireNavigation(etat: EtatNavigation, action: ActionNavigation): EtatNavigation {
  switch (action.type) {
    case 'naviguer':
      if (etat.ecran === 'module' && etat.moduleSale) {
        return { ...etat, enAttente: action.navigation, menuModules: false, menuPlus: false };
      }
      return effectuer(etat, action.navigation);
    case 'continuer-saisie':
      return { ...etat, enAttente: null };
    case 'quitter-sans-enregistrer':
      return etat.enAttente ? effectuer({ ...etat, moduleSale: false }, etat.enAttente) : etat;
    case 'revenir':
      return arriver(etat, action.place, action.historique, false);
    case 'basculer-menu-modules':
      return { ...etat, menuModules: !etat.menuModules, menuPlus: false };
    case 'basculer-menu-plus':
      return { ...etat, menuPlus: !etat.menuPlus, menuModules: false };
    case 'fermer-menus':
      return etat.menuModules || etat.menuPlus ? { ...etat, menuModules: false, menuPlus: false } : etat;
    case 'module-sale':
      return etat.moduleSale === action.sale ? etat : { ...etat, moduleSale: action.sale };
    case 'vue-module':
      return etat.vueModule === action.vue ? etat : { ...etat, vueModule: action.vue };
  }
}

/** The phone bottom bar shows on screens that want it, and on the module screen only in its list. */
export function barreBasVisible(barreBasEcran: boolean, ecran: Ecran, vueModule: VueModule): boolean {
  return barreBasEcran && (ecran !== 'module' || vueModule === 'liste');
}
