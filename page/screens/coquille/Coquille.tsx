import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { MODULES } from '../../definition';
import type { Structure } from '../../engine/structure';
import { BoutonConflits, ConflitsMaitre } from '../conflits/ConflitsMaitre';
import { useChangementsAppliques } from '../conflits/use-etat-synchro';
import { chargerSynchro } from '../../team/synchronisation';
import { appliquerAffichageFormulaire, lireAffichageFormulaire } from '../parametres/affichage-formulaire';
import type { SessionProprietaire } from '../securite';
import { useTelephone } from '../commun/appareil';
import { LimiteErreurEcran } from '../commun/LimiteErreurEcran';
import { BandeauCollant } from './BandeauCollant';
import { BanniereFormation } from './BanniereFormation';
import { BarreBas } from './BarreBas';
import { BarreContextuelle } from './BarreContextuelle';
import { BarreLaterale } from './BarreLaterale';
import { DialogueGarde } from './DialogueGarde';
import { EcranCourant, prechargerEcrans, type DonneesCollaborateur } from './EcranCourant';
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
import { ecouterOuvertureSemaine, type DemandeJourSemaine } from '../semaine/ouverture-semaine';
import { useRappelsBureau } from '../semaine/use-rappels-bureau';

/** Screens whose content this build has; the others get no way in. */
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
export interface CoquilleCollaborateur extends DonneesCollaborateur {
  /** Shown above the header on every screen. */
  readonly banniere: ReactNode;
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
  // The day a clicked desktop reminder asks "Ma semaine" to show: a new object per click, so the same day asked
  // again is still a request; "Ma semaine" clears it once shown.
  const [jourSemaine, setJourSemaine] = useState<DemandeJourSemaine | undefined>();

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
        setJourSemaine({ jour });
        ouvrirEcran('semaine');
      }),
    [ouvrirEcran],
  );
  useRappelsBureau({ actif: proprietaire && !modeFormation, actualisation: comptes });
  // Fetched once the dashboard is up.
  useEffect(() => prechargerEcrans(), []);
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

  const ctxMenus = { ...acces, modules: MODULES, ecran: etat.ecran, moduleId: etat.moduleId, theme };
  const reglage = ECRANS[etat.ecran];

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
            <EcranCourant
              nav={nav}
              session={session}
              collaborateur={collaborateur}
              structure={structure}
              comptes={comptes}
              telephone={telephone}
              modeFormation={modeFormation}
              onModeFormation={setModeFormation}
              jourSemaine={jourSemaine}
              onJourSemaine={setJourSemaine}
              changementsAppliques={changementsAppliques}
              onStructure={onStructure}
              recompter={recompter}
            />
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
