import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { MODULES, moduleParId } from '../../definition';
import type { BaseFiches } from '../../engine/base-memoire';
import { STOCKAGE_FORMATION_LOCAL } from '../../engine/base/progression-formation';
import type { StockageFormation } from '../../engine/stockage-formation';
import type { EnvoyeurMutation } from '../../engine/stockage-fiche';
import type { Structure } from '../../engine/structure';
import type { Enregistrement } from '../../engine/types';
import { TableauDeBord } from '../accueil/TableauDeBord';
import { BoutonConflits, ConflitsMaitre } from '../conflits/ConflitsMaitre';
import { useChangementsAppliques } from '../conflits/use-etat-synchro';
import { chargerSynchro, tirerEtAppliquerMutations } from '../../team/synchronisation';
import { appliquerAffichageFormulaire, lireAffichageFormulaire } from '../parametres/affichage-formulaire';
import { EcranJournal, type SessionProprietaire } from '../securite';
import { useTelephone } from '../commun/appareil';
import { ecranDiffere } from '../commun/ecran-differe';
import { LimiteErreurEcran } from '../commun/LimiteErreurEcran';
import { BandeauCollant } from './BandeauCollant';
import { BanniereFormation } from './BanniereFormation';
import { BarreBas } from './BarreBas';
import { BarreContextuelle } from './BarreContextuelle';
import { BarreLaterale } from './BarreLaterale';
import { DialogueGarde } from './DialogueGarde';
import { ECRANS, ecranAffichable, type AccesEcrans, type Ecran } from './ecrans';
import { EnTete } from './EnTete';
import {
  entreesBarreBas,
  entreesBarreLaterale,
  sectionsMenuModules,
  sectionsMenuPlus,
  type ActionEntree,
} from './entrees-menu';
import { MenuFlottant } from './MenuFlottant';
import { barreBasVisible } from './navigation';
import { retourDepuisBouton, surveillerPressions } from './retour';
import { enregistrerTheme, lireTheme, themeOppose, type Theme } from './theme';
import { useNavigation } from './use-navigation';
import { ecouterOuvertureSemaine } from '../semaine/ouverture-semaine';
import { useRappelsBureau } from '../semaine/use-rappels-bureau';

/** Screens whose content this build has; the others get no way in. */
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

const DISPONIBLES: ReadonlySet<Ecran> = new Set<Ecran>([
  'accueil',
  'module',
  'objectif',
  'semaine',
  'parametres',
  'equipe',
  'journal',
  'formation',
  'aide',
  'apropos',
]);
const ID_MENU_MODULES = 'dorven-menu-modules';
const ID_MENU_PLUS = 'dorven-menu-plus';

/** What a collaborator's shell uses instead of the local database and the owner's synchronisation. */
export interface CoquilleCollaborateur {
  /** The received tables with the collaborator's queue laid over them. */
  readonly tables: Readonly<Record<string, readonly Enregistrement[]>>;
  readonly envoyeur: EnvoyeurMutation;
  readonly baseFormation: BaseFiches;
  /** The training progress of the visit, kept in memory beside `baseFormation`. */
  readonly stockageFormation: StockageFormation;
  /** Shown above the header on every screen. */
  readonly banniere: ReactNode;
  /** Whether the owner's device answered the last request, for the dashboard's card. */
  readonly enLigne: boolean;
}

interface Props {
  readonly session: SessionProprietaire;
  readonly collaborateur?: CoquilleCollaborateur;
  readonly structure: Structure;
  readonly comptes: Readonly<Record<string, number>> | null;
  readonly theme: Theme;
  onStructure(structure: Structure): void;
  /** Applies a theme; storing the user's choice is done here. */
  onTheme(theme: Theme): void;
  recompter(): void;
}

/** The signed-in application: header, navigation, the current screen and the dialogs above it. */
export function Coquille(props: Props) {
  const { session, structure, comptes, theme, onStructure, onTheme, recompter, collaborateur } = props;
  const { compte, droits } = session;
  const proprietaire = collaborateur === undefined;
  const telephone = useTelephone();
  const acces = useMemo<AccesEcrans>(
    () => ({ droits, collaborateur: !proprietaire, disponibles: DISPONIBLES }),
    [droits, proprietaire],
  );
  const nav = useNavigation(acces, (ecran) => {
    if (ecran === 'accueil') recompter();
  });
  const { etat } = nav;
  const [barreRepliee, setBarreRepliee] = useState(false);
  const [modeFormation, setModeFormation] = useState(false);
  // The day a clicked desktop reminder asks "Ma semaine" to show.
  const [jourSemaine, setJourSemaine] = useState<string | undefined>();

  // Signing in brings the account's own theme and form metrics; the metrics follow the device class too.
  useEffect(() => onTheme(lireTheme(compte.id)), [compte.id, onTheme]);
  useEffect(() => {
    appliquerAffichageFormulaire(lireAffichageFormulaire(compte.id, { telephone }), compte.id, { telephone });
  }, [compte.id, telephone]);

  const { fermerMenus } = nav;
  const basculerTheme = useCallback(() => {
    const suivant = themeOppose(theme);
    enregistrerTheme(suivant, compte.id);
    onTheme(suivant);
    fermerMenus();
  }, [theme, compte.id, onTheme, fermerMenus]);

  const executer = (action: ActionEntree) => {
    switch (action.genre) {
      case 'module':
        return nav.ouvrirModule(action.id);
      case 'ecran':
        return nav.ouvrirEcran(action.ecran, action.ecran === 'accueil');
      case 'theme':
        return basculerTheme();
      case 'verrouiller':
        nav.fermerMenus();
        return session.verrouiller();
      case 'plus':
        return nav.basculerMenuPlus();
    }
  };

  useEffect(() => surveillerPressions(), []);
  const { ouvrirEcran } = nav;
  useEffect(
    () =>
      ecouterOuvertureSemaine((jour) => {
        setJourSemaine(jour);
        ouvrirEcran('semaine');
      }),
    [ouvrirEcran],
  );
  useRappelsBureau({ actif: proprietaire && !modeFormation, actualisation: comptes });
  useEffect(() => {
    // Fetched once the dashboard is up, so that the first opening of each screen shows it at once; a failed
    // fetch is retried when the screen is opened.
    for (const ecran of ECRANS_DIFFERES) ecran.precharger().catch(() => undefined);
  }, []);
  useEffect(() => {
    if (proprietaire) chargerSynchro().catch(() => undefined);
  }, [proprietaire]);
  // Changes pulled from collaborators are counted at once, like the owner's own.
  const changementsAppliques = useChangementsAppliques();
  useEffect(() => {
    if (changementsAppliques > 0) recompter();
  }, [changementsAppliques, recompter]);

  useEffect(() => {
    if (!etat.menuModules && !etat.menuPlus) return;
    const echap = (e: KeyboardEvent) => {
      if (e.key === 'Escape') fermerMenus();
    };
    window.addEventListener('keydown', echap);
    return () => window.removeEventListener('keydown', echap);
  }, [etat.menuModules, etat.menuPlus, fermerMenus]);

  const tablesExternes = collaborateur?.tables as Record<string, Enregistrement[]> | undefined;
  const ctxMenus = { ...acces, modules: MODULES, ecran: etat.ecran, moduleId: etat.moduleId, theme };
  const reglage = ECRANS[etat.ecran];
  const module = moduleParId(etat.moduleId) ?? MODULES[0];
  const { signalerSale, signalerVue } = nav;
  const { ouvrirModule } = nav;
  const entrainerModule = useCallback(
    (id: string) => {
      setModeFormation(true);
      ouvrirModule(id);
    },
    [ouvrirModule],
  );
  const entrainer = useCallback(() => {
    setModeFormation(true);
    signalerSale(false);
    signalerVue('liste');
  }, [signalerSale, signalerVue]);

  function contenu() {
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
            jourDemande={jourSemaine}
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
          <EcranAide
            onOuvrirModule={nav.ouvrirModule}
            onOuvrirFormation={() => nav.ouvrirEcran('formation')}
          />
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
              setJourSemaine(undefined);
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

  return (
    <div className="dorven-shell">
      {collaborateur?.banniere && <BandeauCollant>{collaborateur.banniere}</BandeauCollant>}
      {modeFormation && <BanniereFormation onQuitter={() => setModeFormation(false)} />}
      <EnTete
        telephone={telephone}
        surAccueil={etat.ecran === 'accueil'}
        theme={theme}
        identifiant={compte.identifiant}
        collaborateur={!proprietaire}
        menuModulesOuvert={etat.menuModules}
        idMenuModules={ID_MENU_MODULES}
        barreRepliee={barreRepliee}
        parametresVisibles={ecranAffichable('parametres', acces)}
        alertes={proprietaire ? <BoutonConflits /> : undefined}
        onRetour={retourDepuisBouton}
        onMenuModules={nav.basculerMenuModules}
        onReplier={() => setBarreRepliee((r) => !r)}
        onTheme={basculerTheme}
        onParametres={() => nav.ouvrirEcran('parametres')}
        onVerrouiller={() => executer({ genre: 'verrouiller' })}
      />
      {etat.menuModules && (
        <MenuFlottant
          id={ID_MENU_MODULES}
          libelle="Menu des modules"
          classe="dorven-menu-modules"
          sections={sectionsMenuModules(ctxMenus)}
          onAction={executer}
          onFermer={nav.fermerMenus}
        />
      )}
      {proprietaire && <ConflitsMaitre utilisateur={compte.identifiant} onResolu={recompter} />}
      <div className="dorven-body">
        <BarreLaterale entrees={entreesBarreLaterale(ctxMenus)} replie={barreRepliee} onAction={executer} />
        <main className="dorven-main" key={etat.arrivee.numero}>
          {reglage.barreContextuelle && (
            <BarreContextuelle
              titre={reglage.titreDefaut}
              boutonAccueil={reglage.boutonAccueil}
              onRetour={retourDepuisBouton}
              onAccueil={() => nav.ouvrirEcran('accueil', true)}
            />
          )}
          <LimiteErreurEcran onAccueil={() => nav.ouvrirEcran('accueil', true)}>
            {contenu()}
          </LimiteErreurEcran>
        </main>
      </div>
      <BarreBas
        entrees={entreesBarreBas(ctxMenus, etat.menuPlus)}
        visible={barreBasVisible(reglage.barreBas, etat.ecran, etat.vueModule)}
        idMenuPlus={ID_MENU_PLUS}
        onAction={executer}
      />
      {etat.menuPlus && (
        <MenuFlottant
          id={ID_MENU_PLUS}
          libelle="Menu Plus"
          classe="dorven-menu-plus"
          sections={sectionsMenuPlus(ctxMenus)}
          onAction={executer}
          onFermer={nav.fermerMenus}
        />
      )}
      {etat.enAttente && (
        <DialogueGarde onContinuer={nav.continuerSaisie} onQuitter={nav.quitterSansEnregistrer} />
      )}
    </div>
  );
}
