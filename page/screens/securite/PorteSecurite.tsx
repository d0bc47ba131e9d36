import { useMemo, type ReactNode } from 'react';
import { APPLICATION } from '../../definition';
import { droitsRole, type DroitsRole } from '../../engine/droits';
import type { Structure } from '../../engine/structure';
import { effacerBrouillonInitialisation } from '../../security/brouillon-initialisation';
import type { Compte } from '../../security/comptes';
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
  /** The identity in use. The gates show none of it; the initialisation hands the new one to `onInitialisation`. */
  structure?: Structure;
  children(session: SessionProprietaire): ReactNode;
  /** The identity just created by the first start, to be used from now on. */
  onInitialisation?(structure: Structure): void;
}

/**
 * Shows the first-start initialisation or the PIN lock until an account is signed in, then the application.
 * While locked the application is not rendered at all, so the screen, open forms, dialogs and unsaved input
 * are dropped, and every unlock starts again from the dashboard with the new account's rights.
 */
export function PorteSecurite({ children, onInitialisation }: Props) {
  const { phase, deverrouiller, verrouiller } = useSessionProprietaire();
  const compte = phase.phase === 'ouverte' ? phase.compte : null;
  const session = useMemo<SessionProprietaire | null>(
    () => (compte ? { compte, droits: droitsRole(compte.role), verrouiller } : null),
    [compte, verrouiller],
  );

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
          <EcranVerrouillage raison={phase.raison} onDeverrouille={deverrouiller} />
        </PageGarde>
      );
    case 'echec':
      return (
        <p className="dorven-chargement dorven-erreur" role="alert">
          {phase.message}
        </p>
      );
    default:
      return <p className="dorven-chargement">Chargement de {APPLICATION.nom}...</p>;
  }
}
