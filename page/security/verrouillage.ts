// What the owner's page shows at start and when it locks itself, as a state machine over (state, event).
// Timers and storage stay in the shell: it feeds the events with the current time and mirrors the state into
// the session marker.
import type { Compte } from './comptes';

export const DELAI_INACTIVITE_MS = 900_000;
export const DELAI_ARRIERE_PLAN_MS = 900_000;
export const PERIODE_CONTROLE_MS = 15_000;

export const RAISON_DEMARRAGE = 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';
export const RAISON_INACTIVITE = "Verrouillage automatique après 15 minutes d'inactivité.";
export const RAISON_ARRIERE_PLAN = 'Verrouillage automatique après 15 minutes en arrière-plan.';
export const RAISON_MANUELLE = 'Session verrouillée manuellement.';

export type DecisionDemarrage =
  | { ecran: 'initialisation' }
  | { ecran: 'application'; compte: Compte }
  | { ecran: 'verrouillage'; compte: Compte; raison: string };

/**
 * Accounts in the order read. A session marker naming a revoked or vanished account is ignored, so a page
 * reloaded after a revocation starts locked.
 */
export function deciderDemarrage(
  comptes: readonly Compte[],
  marqueurSession: string | null,
): DecisionDemarrage {
  const premier = comptes[0];
  if (!premier) return { ecran: 'initialisation' };
  const marque = comptes.find((c) => c.id === marqueurSession && c.actif);
  if (marque) return { ecran: 'application', compte: marque };
  return { ecran: 'verrouillage', compte: premier, raison: RAISON_DEMARRAGE };
}

export interface EtatSession {
  /** The logged-in account, or while locked the account that was current. */
  compte: Compte | null;
  verrouille: boolean;
  /** Shown under the lock screen's title; empty for the default subtitle. */
  raison: string;
  derniereActivite: number;
  masqueeDepuis: number | null;
}

export type EvenementSession =
  /** A pointer press or key press anywhere in the window. */
  | { type: 'activite'; maintenant: number }
  /** The periodic inactivity check. */
  | { type: 'controle'; maintenant: number }
  | { type: 'masquee'; maintenant: number }
  | { type: 'visible'; maintenant: number }
  | { type: 'verrouiller' }
  | { type: 'deverrouiller'; compte: Compte; maintenant: number };

export interface Delais {
  inactiviteMs: number;
  arrierePlanMs: number;
}

export const DELAIS_PROPRIETAIRE: Delais = {
  inactiviteMs: DELAI_INACTIVITE_MS,
  arrierePlanMs: DELAI_ARRIERE_PLAN_MS,
};

export function etatInitialSession(decision: DecisionDemarrage, maintenant: number): EtatSession {
  return {
    compte: decision.ecran === 'initialisation' ? null : decision.compte,
    verrouille: decision.ecran !== 'application',
    raison: decision.ecran === 'verrouillage' ? decision.raison : '',
    derniereActivite: maintenant,
    masqueeDepuis: null,
  };
}

function verrouiller(etat: EtatSession, raison: string): EtatSession {
  return { ...etat, verrouille: true, raison, masqueeDepuis: null };
}

/** The automatic lock watches only an unlocked session; a locked page ignores activity and visibility. */
export function transitionSession(
  etat: EtatSession,
  evenement: EvenementSession,
  delais: Delais = DELAIS_PROPRIETAIRE,
): EtatSession {
  if (evenement.type === 'deverrouiller') {
    return {
      compte: evenement.compte,
      verrouille: false,
      raison: '',
      derniereActivite: evenement.maintenant,
      masqueeDepuis: null,
    };
  }
  if (evenement.type === 'verrouiller') return verrouiller(etat, RAISON_MANUELLE);
  if (etat.verrouille || !etat.compte) return etat;
  switch (evenement.type) {
    case 'activite':
      return { ...etat, derniereActivite: evenement.maintenant };
    case 'controle':
      return evenement.maintenant - etat.derniereActivite >= delais.inactiviteMs
        ? verrouiller(etat, RAISON_INACTIVITE)
        : etat;
    case 'masquee':
      return { ...etat, masqueeDepuis: evenement.maintenant };
    case 'visible':
      if (etat.masqueeDepuis !== null && evenement.maintenant - etat.masqueeDepuis >= delais.arrierePlanMs) {
        return verrouiller(etat, RAISON_ARRIERE_PLAN);
      }
      return { ...etat, masqueeDepuis: null };
  }
}

/** The session marker's value for a state: the logged-in account's id, or nothing while locked. */
export function marqueurPourEtat(etat: EtatSession): string | null {
  return !etat.verrouille && etat.compte ? etat.compte.id : null;
}
