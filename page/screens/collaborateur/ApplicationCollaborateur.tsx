import { useEffect, useMemo, useState } from 'react';
import { MODULES } from '../../definition';
import { baseMemoire } from '../../engine/base-memoire';
import { droitsRole } from '../../engine/droits';
import { stockageFormationMemoire } from '../../engine/stockage-formation';
import { SOURCES_REELLES } from '../../engine/sources';
import type { Compte } from '../../security/comptes';
import { libelleAppareil } from '../../team/collaborateur/appareil';
import { clientLan, type ClientLan } from '../../team/collaborateur/client-lan';
import { compterTables } from '../../team/collaborateur/file-hors-ligne';
import type { InfoServeur, ModeCollaborateur } from '../../team/collaborateur/mode';
import { SessionCollaborateur } from '../../team/collaborateur/session';
import { DialogueConflits } from '../conflits/DialogueConflits';
import { Coquille } from '../coquille/Coquille';
import type { Theme } from '../coquille/theme';
import { BanniereCollaborateur } from './BanniereCollaborateur';
import { EcranRejoindre } from './EcranRejoindre';
import { RefusCollaborateur } from './RefusCollaborateur';
import { useSessionCollaborateur } from './use-session-collaborateur';

interface Props {
  readonly mode: ModeCollaborateur;
  readonly theme: Theme;
  onTheme(theme: Theme): void;
}

function stockage(nom: 'localStorage' | 'sessionStorage'): Storage {
  try {
    return window[nom];
  } catch {
    // Storage refused by the browser: the session's own reads and writes already tolerate any failure.
    return undefined as unknown as Storage;
  }
}

function creerSession(client: ClientLan, info: InfoServeur | null): SessionCollaborateur {
  return new SessionCollaborateur(
    {
      client,
      local: stockage('localStorage'),
      session: stockage('sessionStorage'),
      maintenant: () => Date.now(),
      nouvelUuid: SOURCES_REELLES.nouvelUuid,
      tables: MODULES.map((m) => m.table),
    },
    info,
  );
}

/** The page served to a collaborator: sign-in, then the shell over the owner's data. No local database. */
export function ApplicationCollaborateur({ mode, theme, onTheme }: Props) {
  const client = useMemo(() => clientLan((chemin, init) => fetch(chemin, init)), []);
  const session = useMemo(() => creerSession(client, mode.info), [client, mode.info]);
  // Training records of the visit: kept apart in memory, never sent, gone with the tab.
  const formation = useMemo(() => baseMemoire(SOURCES_REELLES), []);
  const progressionFormation = useMemo(() => stockageFormationMemoire(formation), [formation]);
  const [demarre, setDemarre] = useState(false);
  const etat = useSessionCollaborateur(session);
  const appareil = useMemo(() => libelleAppareil(navigator.userAgent), []);

  useEffect(() => {
    session.demarrer().finally(() => setDemarre(true));
  }, [session]);

  const compte = etat.compte;
  const sessionCoquille = useMemo(() => {
    if (!compte) return null;
    const complet: Compte = {
      id: compte.id,
      identifiant: compte.identifiant,
      nom_affiche: compte.identifiant,
      nom_complet: compte.nom_complet,
      role: droitsRole(compte.role).role as Compte['role'],
      sel_hex: '',
      pin_hash_hex: '',
      actif: true,
      cree_le: '',
    };
    return {
      compte: complet,
      droits: droitsRole(compte.role),
      verrouiller: () => void session.deconnecter(),
    };
  }, [compte, session]);
  const comptes = useMemo(() => compterTables(etat.tables, MODULES), [etat.tables]);

  if (!demarre) return <p className="dorven-chargement">Connexion à l&apos;appareil maître...</p>;
  if (!sessionCoquille) {
    return (
      <EcranRejoindre
        client={client}
        libelleAppareil={appareil}
        structureNom={mode.info?.structure_nom ?? ''}
        inviteParam={mode.inviteParam}
        message={etat.message}
        onConnecte={(reponse) => session.connecte(reponse)}
      />
    );
  }
  return (
    <>
      <Coquille
        key={sessionCoquille.compte.id}
        session={sessionCoquille}
        structure={etat.structure}
        comptes={comptes}
        theme={theme}
        onStructure={() => undefined}
        onTheme={onTheme}
        recompter={() => undefined}
        collaborateur={{
          tables: etat.tables,
          envoyeur: session.soumettreMutation,
          baseFormation: formation,
          stockageFormation: progressionFormation,
          enLigne: etat.enLigne,
          banniere: (
            <>
              <BanniereCollaborateur
                etat={etat}
                onSynchroniser={() => void session.synchroniser()}
                onDeconnexion={() => void session.deconnecter()}
                onConflits={session.ouvrirConflits}
              />
              {etat.messageSynchro && (
                <div className="dorven-conflits-rappel">
                  <span role="status" data-testid="message-conflits">
                    {etat.messageSynchro}
                  </span>
                  <button type="button" className="dorven-btn" onClick={session.effacerMessageSynchro}>
                    Fermer
                  </button>
                </div>
              )}
              <RefusCollaborateur refusees={etat.refusees} onFermer={session.fermerRefus} />
            </>
          ),
        }}
      />
      {etat.dialogueConflits && (
        <DialogueConflits
          conflits={etat.conflits}
          onReporter={session.reporterConflits}
          onChoisir={session.resoudreConflit}
        />
      )}
    </>
  );
}
