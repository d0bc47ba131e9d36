import { useSyncExternalStore } from 'react';
import { ecouterSynchro, etatSynchro, type EtatSynchro } from '../../team/synchronisation';

/** The page's sharing state: status, invitations, pending conflicts. */
export function useEtatSynchro(): EtatSynchro {
  return useSyncExternalStore(ecouterSynchro, etatSynchro);
}
