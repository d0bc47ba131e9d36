import { useCallback } from 'react';
import { MODULES, moduleParId } from '../../definition';
import type { BaseFiches } from '../../engine/base-memoire';
import { STOCKAGE_FORMATION_LOCAL } from '../../engine/base/progression-formation';
import type { StockageFormation } from '../../engine/stockage-formation';
import type { EnvoyeurMutation } from '../../engine/stockage-fiche';
import type { Structure } from '../../engine/structure';
import type { Enregistrement } from '../../engine/types';
import { tirerEtAppliquerMutations } from '../../team/synchronisation';
import { TableauDeBord } from '../accueil/TableauDeBord';
import { ecranDiffere } from '../commun/ecran-differe';
import { EcranJournal, type SessionProprietaire } from '../securite';
import type { Navigateur } from './use-navigation';
import type { DemandeJourSemaine } from '../semaine/ouverture-semaine';

// Screens other than the dashboard are fetched after unlocking, which keeps the start-up script small.
const EcranModule = ecranDiffere(() => import('../module/EcranModule').then((m) => m.EcranModule));
const EcranEquipe = ecranDiffere(() => import('../equipe/EcranEquipe').then((m) => m.EcranEquipe));
const EcranObjectif = ecranDiffere(() => import('../objectif/EcranObjectif').then((m) => m.EcranObjectif));
const EcranSemaine = ecranDiffere(() => import('../semaine/EcranSemaine').then((m) => m.EcranSemaine));
const EcranParametres = ecranDiffere(() =>
  import('../parametres/EcranParametres').then((m) => m.EcranParametres),
);
const EcranFormation = ecranDiffere(() =>
  import('../formation/EcranFormation').then((m) => m.EcranFormation),
);
const EcranAide = ecranDiffere(() => import('../aide/EcranAide').then((m) => m.EcranAide));
const EcranApropos = ecranDiffere(() => import('../apropos/EcranApropos').then((m) => m.EcranApropos));
const ECRANS_DIFFERES = [
  EcranModule,
  EcranEquipe,
  EcranObjectif,
  EcranSemaine,
  EcranParametres,
  EcranFormation,
  EcranAide,
  EcranApropos,
];

/**
 * Fetches every deferred screen, so that the first opening of each shows it at once; a failed fetch is
 * retried when the screen is opened.
 */
export function prechargerEcrans(): void {
  for (const ecran of ECRANS_DIFFERES) ecran.precharger().catch(() => undefined);
}

/** What a collaborator's screens use instead of the local database and the owner's synchronisation. */
export interface DonneesCollaborateur {
  /** The received tables with the collaborator's queue laid over them. */
  readonly tables: Readonly<Record<string, readonly Enregistrement[]>>;
  readonly envoyeur: EnvoyeurMutation;
  readonly baseFormation: BaseFiches;
  /** The training progress of the visit, kept in memory beside `baseFormation`. */
  readonly stockageFormation: StockageFormation;
  /** Whether the owner's device answered the last request, for the dashboard's card. */
  readonly enLigne: boolean;
}

interface Props {
  readonly nav: Navigateur;
  readonly session: SessionProprietaire;
  readonly collaborateur: DonneesCollaborateur | undefined;
  readonly structure: Structure;
  readonly comptes: Readonly<Record<string, number>> | null;
  readonly telephone: boolean;
  readonly modeFormation: boolean;
  onModeFormation(actif: boolean): void;
  /** The day "Ma semaine" is asked to show; undefined for today. */
  readonly jourSemaine: DemandeJourSemaine | undefined;
  onJourSemaine(demande: DemandeJourSemaine | undefined): void;
  /** Changes pulled from collaborators, counted, so the lists read them again. */
  readonly changementsAppliques: number;
  onStructure(structure: Structure): void;
  recompter(): void;
}

/** The screen the navigation is on, with what it needs of the session, the owner's data or the collaborator's. */
export function EcranCourant(props: Props) {
  const { nav, session, collaborateur, structure, comptes, telephone, modeFormation, onModeFormation } =
    props;
  const { jourSemaine, onJourSemaine, changementsAppliques, onStructure, recompter } = props;
  const { compte, droits } = session;
  const { etat, ouvrirModule, signalerSale, signalerVue } = nav;
  const proprietaire = collaborateur === undefined;
  const tablesExternes = collaborateur?.tables as Record<string, Enregistrement[]> | undefined;
  const module = moduleParId(etat.moduleId) ?? MODULES[0];
  const entrainerModule = useCallback(
    (id: string) => {
      onModeFormation(true);
      ouvrirModule(id);
    },
    [onModeFormation, ouvrirModule],
  );
  const entrainer = useCallback(() => {
    onModeFormation(true);
    signalerSale(false);
    signalerVue('liste');
  }, [onModeFormation, signalerSale, signalerVue]);

  switch (etat.ecran) {
    case 'module':
      return module ? (
        <EcranModule
          config={module}
          utilisateur={compte.identifiant}
          role={compte.role}
          devise={structure.devise}
          structure={structure}
          modeFormation={modeFormation}
          tablesExternes={tablesExternes}
          onMutationExterne={collaborateur?.envoyeur}
          baseFormation={collaborateur?.baseFormation}
          actualisation={changementsAppliques}
          onDonneesModifiees={() => {
            recompter();
            if (!proprietaire) return;
            // While sharing, the owner's own edit reaches the collaborators within this pull.
            void tirerEtAppliquerMutations();
          }}
          onDirtyChange={signalerSale}
          onVueChange={signalerVue}
          onEntrainerFormulaire={entrainer}
        />
      ) : null;
    case 'parametres':
      return (
        <EcranParametres
          session={session}
          structure={structure}
          telephone={telephone}
          onStructure={onStructure}
          recompter={recompter}
        />
      );
    case 'journal':
      return <EcranJournal droits={droits} />;
    case 'objectif':
      return <EcranObjectif tablesExternes={tablesExternes} />;
    case 'semaine':
      return (
        <EcranSemaine
          utilisateur={compte.identifiant}
          droits={droits}
          formation={modeFormation}
          demande={jourSemaine}
          onDemandeMontree={() => onJourSemaine(undefined)}
          tablesExternes={tablesExternes}
          envoyeur={collaborateur?.envoyeur}
          baseFormation={collaborateur?.baseFormation}
          actualisation={changementsAppliques}
          onDonneesModifiees={() => {
            recompter();
            if (proprietaire) void tirerEtAppliquerMutations();
          }}
          onPlanifier={() => nav.ouvrirModule('module2')}
        />
      );
    case 'equipe':
      return <EcranEquipe session={session} structure={structure} recompter={recompter} />;
    case 'formation':
      return (
        <EcranFormation
          apprenant={compte.nom_complet}
          stockage={collaborateur?.stockageFormation ?? STOCKAGE_FORMATION_LOCAL}
          onEntrainer={entrainerModule}
        />
      );
    case 'aide':
      return (
        <EcranAide onOuvrirModule={nav.ouvrirModule} onOuvrirFormation={() => nav.ouvrirEcran('formation')} />
      );
    case 'apropos':
      return <EcranApropos />;
    default:
      return (
        <TableauDeBord
          structure={structure}
          compte={compte}
          droits={droits}
          comptes={comptes}
          onOuvrirModule={nav.ouvrirModule}
          onOuvrirObjectif={() => nav.ouvrirEcran('objectif')}
          onOuvrirSemaine={() => {
            onJourSemaine(undefined);
            nav.ouvrirEcran('semaine');
          }}
          onOuvrirAide={() => nav.ouvrirEcran('aide')}
          tablesExternes={tablesExternes}
          enLigne={collaborateur?.enLigne}
          recompter={recompter}
        />
      );
  }
}
