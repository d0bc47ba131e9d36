import { useSyncExternalStore } from 'react';
import { ecouterSynchro, etatSynchro, type EtatSynchro } from '../../team/synchronisation';

/** The page's sharing state: status, invitations, pending conflicts. */
export function useEtatSynchro(): EtatSynchro {
  return useSyncExternalStore(ecouterSynchro, etatSynchro);
}

/** Only the count of written pulled changes: the shell re-renders when it grows, not at every pull. */
export function useChangementsAppliques(): number {
  return useSyncExternalStore(ecouterSynchro, () => etatSynchro().changementsAppliques);
}
