import { useCallback, useEffect, useEffectEvent, useReducer } from 'react';
import { ecranAffichable, type AccesEcrans, type Ecran } from './ecrans';
import { etapeRetour, placeCourante, placePrecedente } from './historique';
import { ETAT_NAVIGATION_INITIAL, reduireNavigation, type EtatNavigation } from './navigation';
import {
  EVENEMENT_RETOUR,
  fermerCalendrier,
  fermerSauvegarde,
  moduleAPrisLeRetour,
  ouvertsDansLaPage,
} from './retour';

export interface Navigateur {
  readonly etat: EtatNavigation;
  ouvrirModule(id: string): void;
  ouvrirEcran(ecran: Ecran, reinitialiser?: boolean): void;
  continuerSaisie(): void;
  quitterSansEnregistrer(): void;
  basculerMenuModules(): void;
  basculerMenuPlus(): void;
  fermerMenus(): void;
  signalerSale(sale: boolean): void;
  signalerVue(vue: EtatNavigation['vueModule']): void;
}

/**
 * The navigation state with its operations and the back action's handler. `onArrivee` runs after every
 * arrival on a screen (home recounts the records).
 */
export function useNavigation(acces: AccesEcrans, onArrivee: (ecran: Ecran) => void): Navigateur {
  const [etat, envoyer] = useReducer(reduireNavigation, ETAT_NAVIGATION_INITIAL);

  const ouvrirModule = useCallback((id: string) => {
    envoyer({ type: 'naviguer', navigation: { genre: 'module', id } });
  }, []);

  const ouvrirEcran = useCallback(
    (ecran: Ecran, reinitialiser = false) => {
      if (!ecranAffichable(ecran, acces)) return;
      envoyer({ type: 'naviguer', navigation: { genre: 'ecran', ecran, reinitialiser } });
    },
    [acces],
  );

  const surRetour = useEffectEvent(() => {
    const e = etat;
    const etape = etapeRetour({
      ...ouvertsDansLaPage(),
      gardeOuverte: e.enAttente !== null,
      // Synchronisation conflicts belong to the collaborator's client, which this device does not run.
      conflitsEnAttente: false,
      menuOuvert: e.menuModules || e.menuPlus,
    });
    switch (etape) {
      case 'fermer-calendrier':
        return fermerCalendrier();
      case 'abandonner-navigation':
        return envoyer({ type: 'continuer-saisie' });
      case 'fermer-sauvegarde':
        return fermerSauvegarde();
      case 'abandonner-conflits':
        return;
      case 'fermer-menus':
        return envoyer({ type: 'fermer-menus' });
      case 'module': {
        if (moduleAPrisLeRetour()) return;
        const precedente = placePrecedente(e.historique, placeCourante(e.ecran, e.moduleId, e.sousRubrique));
        if (precedente) envoyer({ type: 'revenir', ...precedente });
      }
    }
  });
  useEffect(() => {
    const ecouter = () => surRetour();
    window.addEventListener(EVENEMENT_RETOUR, ecouter);
    return () => window.removeEventListener(EVENEMENT_RETOUR, ecouter);
  }, []);

  const arriver = useEffectEvent(() => {
    if (etat.arrivee.defiler) window.scrollTo(0, 0);
    onArrivee(etat.ecran);
  });
  useEffect(() => {
    if (etat.arrivee.numero > 0) arriver();
  }, [etat.arrivee]);

  return {
    etat,
    ouvrirModule,
    ouvrirEcran,
    continuerSaisie: useCallback(() => envoyer({ type: 'continuer-saisie' }), []),
    quitterSansEnregistrer: useCallback(() => envoyer({ type: 'quitter-sans-enregistrer' }), []),
    basculerMenuModules: useCallback(() => envoyer({ type: 'basculer-menu-modules' }), []),
    basculerMenuPlus: useCallback(() => envoyer({ type: 'basculer-menu-plus' }), []),
    fermerMenus: useCallback(() => envoyer({ type: 'fermer-menus' }), []),
    signalerSale: useCallback((sale: boolean) => envoyer({ type: 'module-sale', sale }), []),
    signalerVue: useCallback((vue: EtatNavigation['vueModule']) => envoyer({ type: 'vue-module', vue }), []),
  };
}
