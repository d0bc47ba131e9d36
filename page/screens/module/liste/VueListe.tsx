// The list view of a module: header and tools, indicator cards, search and status filter, selection, and the
// records as a wide table or a compact phone table. Every record is in memory; only the view is windowed.
import { useCallback, useEffect, useLayoutEffect, useMemo, useState } from 'react';
import type { DefinitionModule } from '../../../definition';
import type { DroitsRole } from '../../../engine/droits';
import { calculerIndicateurs } from '../../../engine/indicateurs';
import { colonnesMobiles } from '../../../engine/colonnes-mobiles-liste';
import { libelleCompteur, lignesIndicateurs, texteIndicateur } from '../../../engine/liste-indicateurs';
import {
  FILTRE_TOUS,
  filtrerEnregistrements,
  indexerRecherche,
  type IndexRecherche,
} from '../../../engine/liste-recherche';
import { triApresClic, trierEnregistrements } from '../../../engine/liste-tri';
import type { Enregistrement } from '../../../engine/types';
import { BarreAlignement } from './BarreAlignement';
import { BarreListe } from './BarreListe';
import { colonnesListe } from './cellules';
import { EnteteListe } from './EnteteListe';
import { enregistrerEtatVue, etatVueModule, garderSelection, selectionGardee } from './etat-vue';
import { TableLarge } from './TableLarge';
import { TableTelephone } from './TableTelephone';
import { useAlignement } from './use-alignement';
import { useTelephone } from '../../coquille/appareil';

export interface ProprietesVueListe {
  readonly config: DefinitionModule;
  /** Every record of the module's table for the current mode, most recently modified first. */
  readonly enregistrements: readonly Enregistrement[];
  readonly droits: DroitsRole;
  readonly devise: string;
  readonly modeFormation: boolean;
  /** Text of the information bar; empty hides it. */
  readonly message: string;
  /** The records are being (re)loaded: a card replaces the list. */
  readonly chargement?: boolean;
  /**
   * The list comes back from the form or the record sheet: its scroll position and selection are restored.
   * Otherwise the module is being entered: the selection starts empty.
   */
  readonly retourDeVue?: boolean;
  readonly onCreer: () => void;
  readonly onOuvrir: (enregistrement: Enregistrement) => void;
  readonly onModifier: (enregistrement: Enregistrement) => void;
  /** Asks the container to confirm and delete; `libelle` names what is deleted in the confirmation. */
  readonly onSupprimer: (ids: string[], libelle: string) => void;
  readonly onMessage: (texte: string) => void;
}

/** The list of one module; its whole state starts afresh when the module or the training mode changes. */
export function VueListe(proprietes: ProprietesVueListe) {
  return <ListeModule key={`${proprietes.config.id}:${String(proprietes.modeFormation)}`} {...proprietes} />;
}

const INDEX_VIDE: IndexRecherche = new Map();

/**
 * The search text of every record, built once per loaded list in a task of its own after the list is shown, so
 * entering a large module does not wait for it. A search typed before it is ready folds the records on the fly.
 */
function useIndexRecherche(enregistrements: readonly Enregistrement[]): IndexRecherche {
  const [construit, setConstruit] = useState<{ source: readonly Enregistrement[]; index: IndexRecherche }>();
  useEffect(() => {
    const tache = window.setTimeout(() => setConstruit({ source: enregistrements, index: indexerRecherche(enregistrements) }), 0);
    return () => window.clearTimeout(tache);
  }, [enregistrements]);
  return construit?.source === enregistrements ? construit.index : INDEX_VIDE;
}

function ListeModule(p: ProprietesVueListe) {
  const { config, enregistrements, droits, devise } = p;
  const telephone = useTelephone();
  const [vue, setVue] = useState(() => etatVueModule(config));
  const [selection, setSelection] = useState<ReadonlySet<string>>(() =>
    p.retourDeVue ? selectionGardee(config.id) : new Set(),
  );

  const champStatut = config.champs.find((c) => c.type === 'statut');
  const colonnes = useMemo(() => colonnesListe(config), [config]);
  const colonnesTelephone = useMemo(() => colonnesMobiles(config), [config]);
  const index = useIndexRecherche(enregistrements);
  const tries = useMemo(
    () => trierEnregistrements(config, enregistrements, { triColonne: vue.triColonne, triSens: vue.triSens }),
    [config, enregistrements, vue.triColonne, vue.triSens],
  );
  const lignes = useMemo(
    () =>
      filtrerEnregistrements(
        tries,
        { cleStatut: champStatut?.cle, filtreStatut: vue.filtreStatut, recherche: vue.recherche },
        index,
      ),
    [tries, champStatut, vue.filtreStatut, vue.recherche, index],
  );
  const indicateurs = useMemo(() => calculerIndicateurs(config, lignesIndicateurs(lignes)), [config, lignes]);
  // Ids deleted or gone since they were selected drop out of the selection.
  const selectionActive = useMemo(() => {
    if (p.chargement || selection.size === 0) return selection;
    const presents = new Set(enregistrements.map((e) => e.id));
    return new Set([...selection].filter((id) => presents.has(id)));
  }, [selection, enregistrements, p.chargement]);
  const alignement = useAlignement(config.id, colonnes, lignes);

  const changerVue = (changement: Partial<typeof vue>) => {
    setVue((actuelle) => ({ ...actuelle, ...changement }));
    enregistrerEtatVue(config, changement);
  };
  const trier = useCallback(
    (cle: string) =>
      setVue((actuelle) => {
        const suite = { ...actuelle, ...triApresClic(actuelle, cle) };
        enregistrerEtatVue(config, suite);
        return suite;
      }),
    [config],
  );
  const basculerLigne = useCallback((id: string) => {
    setSelection((actuelle) => {
      const suite = new Set(actuelle);
      if (!suite.delete(id)) suite.add(id);
      return suite;
    });
  }, []);
  const toutCoche = lignes.length > 0 && selectionActive.size === lignes.length;
  const basculerTout = () =>
    setSelection(selectionActive.size === lignes.length ? new Set() : new Set(lignes.map((e) => e.id)));

  // Leaving for the form or the sheet remembers where the list was.
  const quitter = useCallback(
    (action: () => void) => {
      enregistrerEtatVue(config, { scrollY: window.scrollY });
      garderSelection(config.id, selection);
      action();
    },
    [config, selection],
  );
  const { onOuvrir, onModifier, onCreer } = p;
  const ouvrir = useCallback((e: Enregistrement) => quitter(() => onOuvrir(e)), [quitter, onOuvrir]);
  const modifier = useCallback((e: Enregistrement) => quitter(() => onModifier(e)), [quitter, onModifier]);
  const creer = () => quitter(onCreer);

  const [scrollInitial] = useState(() => (p.retourDeVue ? etatVueModule(config).scrollY : 0));
  useLayoutEffect(() => {
    if (scrollInitial > 0) window.scrollTo(0, scrollInitial);
  }, [scrollInitial]);

  const outils = [
    {
      id: 'alignement',
      libelle: alignement.nombre > 0 ? `Alignement (${alignement.nombre})` : 'Alignement',
      actif: alignement.mode,
      onChoisir: alignement.basculerMode,
    },
  ];
  const tableLarge = !telephone || alignement.mode;

  return (
    <section className="dorven-liste" aria-label={config.nom}>
      <EnteteListe
        nom={config.nom}
        compteur={libelleCompteur(lignes, droits.peutEcrire)}
        outils={outils}
        telephone={telephone}
      />
      {p.message !== '' && (
        <div className="dorven-info dorven-liste-info" role="status">
          <span>{p.message}</span>
          <button type="button" className="dorven-btn" onClick={() => p.onMessage('')}>
            Fermer
          </button>
        </div>
      )}
      {config.indicateurs.length > 0 && (
        <div className="dorven-kpi-grid">
          {indicateurs.map((indicateur) => (
            <div key={indicateur.libelle} className="dorven-card dorven-kpi">
              <div className="dorven-kpi-label">{indicateur.libelle}</div>
              <div className="dorven-kpi-value">{texteIndicateur(indicateur, devise)}</div>
            </div>
          ))}
        </div>
      )}
      <BarreListe
        module={config}
        champStatut={champStatut}
        recherche={vue.recherche}
        onRecherche={(recherche) => changerVue({ recherche })}
        filtreStatut={vue.filtreStatut}
        onFiltreStatut={(filtreStatut) => changerVue({ filtreStatut })}
        onAjouter={droits.peutEcrire ? creer : undefined}
      />
      {selectionActive.size > 0 && droits.peutSupprimer && (
        <div className="dorven-liste-selection" role="region" aria-label="Sélection">
          <button
            type="button"
            className="dorven-btn destructif"
            onClick={() =>
              p.onSupprimer([...selectionActive], `${selectionActive.size} élément(s) sélectionné(s)`)
            }
          >
            Supprimer ({selectionActive.size})
          </button>
        </div>
      )}
      {alignement.mode && (
        <BarreAlignement
          libelleCible={alignement.libelleCible}
          effectif={alignement.effectif}
          portee={alignement.portee}
          onPortee={alignement.choisirPortee}
          densite={alignement.reglages.densiteGlobale}
          onChoix={alignement.choisir}
          onDensite={alignement.choisirDensite}
          onReinitialiser={alignement.reinitialiser}
        />
      )}
      {p.chargement ? (
        <div className="dorven-card dorven-liste-vide">Chargement des données locales...</div>
      ) : enregistrements.length === 0 ? (
        <div className="dorven-card dorven-liste-vide">
          <p>Aucun élément enregistré dans {config.nom}.</p>
          {droits.peutEcrire && (
            <button type="button" className="dorven-btn primaire" onClick={creer}>
              Créer le premier élément
            </button>
          )}
        </div>
      ) : lignes.length === 0 ? (
        <div className="dorven-card dorven-liste-vide">
          <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
          <button
            type="button"
            className="dorven-btn"
            onClick={() => changerVue({ recherche: '', filtreStatut: FILTRE_TOUS })}
          >
            Effacer les filtres
          </button>
        </div>
      ) : tableLarge ? (
        <TableLarge
          colonnes={colonnes}
          lignes={lignes}
          selection={selectionActive}
          toutCoche={toutCoche}
          onBasculerTout={basculerTout}
          onBasculerLigne={basculerLigne}
          tri={vue}
          onTrier={trier}
          reglages={alignement.reglages}
          modeAlignement={alignement.mode}
          cible={alignement.cible}
          onCibler={alignement.cibler}
          devise={devise}
          peutEcrire={droits.peutEcrire}
          onOuvrir={ouvrir}
          onModifier={modifier}
        />
      ) : (
        <TableTelephone
          colonnes={colonnesTelephone}
          lignes={lignes}
          selection={selectionActive}
          toutCoche={toutCoche}
          onBasculerTout={basculerTout}
          onBasculerLigne={basculerLigne}
          tri={vue}
          onTrier={trier}
          devise={devise}
          onOuvrir={ouvrir}
          onModifier={droits.peutEcrire ? modifier : undefined}
          onSupprimer={droits.peutSupprimer ? p.onSupprimer : undefined}
        />
      )}
    </section>
  );
}
