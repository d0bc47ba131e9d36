import { useEffect, useSyncExternalStore } from 'react';
import {
  PERIODE_INACTIVITE_MS,
  PERIODE_SYNCHRO_MS,
  type EtatCollaborateur,
} from '../../team/collaborateur/etat-collaborateur';
import type { SessionCollaborateur } from '../../team/collaborateur/session';

/** The collaborator's state, and while signed in its 4-second sync, its inactivity watch and their listeners. */
export function useSessionCollaborateur(session: SessionCollaborateur): EtatCollaborateur {
  const etat = useSyncExternalStore(session.ecouter, session.lireEtat);
  const connecte = etat.jeton !== null;

  // Another tab of this browser writing the queue, the conflicts or the refusals: followed, so that this
  // tab's next write keeps what the other stored (each writes the whole list).
  useEffect(() => {
    const suivre = (e: StorageEvent) => {
      if (e.storageArea === window.localStorage) session.stockageModifie(e.key);
    };
    // A page brought back from the browser's back-forward cache missed the events meanwhile.
    const retour = (e: PageTransitionEvent) => {
      if (e.persisted) session.stockageModifie(null);
    };
    window.addEventListener('storage', suivre);
    window.addEventListener('pageshow', retour);
    return () => {
      window.removeEventListener('storage', suivre);
      window.removeEventListener('pageshow', retour);
    };
  }, [session]);

  useEffect(() => {
    if (!connecte) return;
    const synchro = window.setInterval(() => void session.synchroniser(), PERIODE_SYNCHRO_MS);
    const controle = window.setInterval(() => session.controlerInactivite(Date.now()), PERIODE_INACTIVITE_MS);
    const activite = () => session.activite(Date.now());
    const visibilite = () =>
      document.visibilityState === 'hidden' ? session.masquee(Date.now()) : session.visible(Date.now());
    // Captured, so that a screen stopping an event's propagation still counts as activity.
    window.addEventListener('pointerdown', activite, true);
    window.addEventListener('keydown', activite, true);
    document.addEventListener('visibilitychange', visibilite);
    return () => {
      window.clearInterval(synchro);
      window.clearInterval(controle);
      window.removeEventListener('pointerdown', activite, true);
      window.removeEventListener('keydown', activite, true);
      document.removeEventListener('visibilitychange', visibilite);
    };
  }, [connecte, session]);

  return etat;
}
