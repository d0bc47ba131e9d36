// The back history and the back action's decisions, as values: the shell feeds in what is open and applies
// what comes out.
import type { Ecran } from './ecrans';

export interface Place {
  readonly ecran: Ecran;
  /** Only for the "module" screen. */
  readonly moduleId?: string;
  readonly sousRubrique?: string;
}

export const HISTORIQUE_MAX = 40;

export function placeCourante(ecran: Ecran, moduleId: string, sousRubrique?: string): Place {
  const place: { ecran: Ecran; moduleId?: string; sousRubrique?: string } = { ecran };
  if (ecran === 'module') place.moduleId = moduleId;
  if (sousRubrique) place.sousRubrique = sousRubrique;
  return place;
}

/** Missing values count as empty, so a place without a module equals one whose module is "". */
export function memePlace(a: Place, b: Place): boolean {
  return (
    a.ecran === b.ecran &&
    (a.moduleId ?? '') === (b.moduleId ?? '') &&
    (a.sousRubrique ?? '') === (b.sousRubrique ?? '')
  );
}

/** Remembers where we are before moving to `cible`; staying in place remembers nothing. */
export function empiler(historique: readonly Place[], courante: Place, cible: Place): Place[] {
  if (memePlace(courante, cible)) return [...historique];
  return [...historique, { ...courante }].slice(-HISTORIQUE_MAX);
}

/** The history after opening a screen: a move home, or a reset, forgets everything. */
export function historiqueApresOuverture(
  historique: readonly Place[],
  courante: Place,
  cible: Place,
  reinitialiser: boolean,
): Place[] {
  if (reinitialiser || cible.ecran === 'accueil') return [];
  return empiler(historique, courante, cible);
}

export interface OuvertAuRetour {
  readonly calendrierOuvert: boolean;
  readonly gardeOuverte: boolean;
  readonly sauvegardeOuverte: boolean;
  readonly conflitsEnAttente: boolean;
  readonly menuOuvert: boolean;
}

export type EtapeRetour =
  | 'fermer-calendrier'
  | 'abandonner-navigation'
  | 'fermer-sauvegarde'
  | 'abandonner-conflits'
  | 'fermer-menus'
  /** Nothing of the shell is open: the module screen is asked next, then the history. */
  | 'module';

/** The first thing the back action closes, innermost first. */
export function etapeRetour(ouvert: OuvertAuRetour): EtapeRetour {
  if (ouvert.calendrierOuvert) return 'fermer-calendrier';
  if (ouvert.gardeOuverte) return 'abandonner-navigation';
  if (ouvert.sauvegardeOuverte) return 'fermer-sauvegarde';
  if (ouvert.conflitsEnAttente) return 'abandonner-conflits';
  if (ouvert.menuOuvert) return 'fermer-menus';
  return 'module';
}

/**
 * Where the back action leads once nothing else is open: the last remembered place, else the bare screen
 * when a sub-section is shown, else home, else nowhere.
 */
export function placePrecedente(
  historique: readonly Place[],
  courante: Place,
): { place: Place; historique: Place[] } | null {
  const derniere = historique.at(-1);
  if (derniere) return { place: derniere, historique: historique.slice(0, -1) };
  if (courante.sousRubrique) {
    return { place: placeCourante(courante.ecran, courante.moduleId ?? ''), historique: [] };
  }
  if (courante.ecran !== 'accueil') return { place: { ecran: 'accueil' }, historique: [] };
  return null;
}
