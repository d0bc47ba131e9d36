import { useMemo, useState, type ReactNode } from 'react';
import { droitsRole, type DroitsRole } from '../../engine/droits';
import type { Structure } from '../../engine/structure';
import { effacerBrouillonInitialisation } from '../../security/brouillon-initialisation';
import type { Compte } from '../../security/comptes';
import type { DecisionDemarrage } from '../../security/verrouillage';
import { EcranInitialisation } from './EcranInitialisation';
import { EcranVerrouillage } from './EcranVerrouillage';
import { PageGarde } from './PageGarde';
import { useSessionProprietaire } from './session-proprietaire';

/** The signed-in account on the owner's device, with its role's rights and the lock control. */
export interface SessionProprietaire {
  readonly compte: Compte;
  readonly droits: DroitsRole;
  verrouiller(): void;
}

interface Props {
  /** What this device shows first, decided from the accounts read before the first render. */
  decision: DecisionDemarrage;
  /** Those accounts, offered by the first lock screen without reading them again. */
  comptesDepart: readonly Compte[];
  children(session: SessionProprietaire): ReactNode;
  /** The identity just created by the first start, to be used from now on. */
  onInitialisation?(structure: Structure): void;
}

/**
 * Shows the first-start initialisation or the PIN lock until an account is signed in, then the application.
 * While locked the application is not rendered at all, so the screen, open forms, dialogs and unsaved input
 * are dropped, and every unlock starts again from the dashboard with the new account's rights.
 */
export function PorteSecurite({ decision, comptesDepart, children, onInitialisation }: Props) {
  const { phase, deverrouiller, verrouiller } = useSessionProprietaire(decision);
  // Only the first lock uses the accounts read at start; every later lock reads them as they are then.
  const [comptesLus, setComptesLus] = useState<readonly Compte[] | null>(comptesDepart);
  const compte = phase.phase === 'ouverte' ? phase.compte : null;
  const session = useMemo<SessionProprietaire | null>(
    () => (compte ? { compte, droits: droitsRole(compte.role), verrouiller } : null),
    [compte, verrouiller],
  );

  // Once any session has opened, the accounts read at start are stale.
  if (session && comptesLus) setComptesLus(null);
  if (session) return children(session);
  switch (phase.phase) {
    case 'initialisation':
      return (
        <PageGarde>
          <EcranInitialisation
            onCree={(cree, structure) => {
              deverrouiller(cree);
              onInitialisation?.(structure);
              effacerBrouillonInitialisation();
            }}
          />
        </PageGarde>
      );
    case 'verrouillee':
      return (
        <PageGarde>
          <EcranVerrouillage raison={phase.raison} comptesLus={comptesLus} onDeverrouille={deverrouiller} />
        </PageGarde>
      );
  }
}
