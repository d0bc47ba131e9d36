// The list view of a module: header and tools, indicator cards, search and status filter, selection, and the
// records as a wide table or a compact phone table. Every record is in memory; only the table body is windowed.
import { useCallback, useLayoutEffect, useMemo, useState } from 'react';
import type { DefinitionModule } from '../../../definition';
import { colonnesMobiles } from '../../../engine/colonnes-mobiles-liste';
import type { DroitsRole } from '../../../engine/droits';
import { libelleCompteur, texteIndicateur } from '../../../engine/liste-indicateurs';
import { FILTRE_TOUS } from '../../../engine/liste-recherche';
import type { Enregistrement } from '../../../engine/types';
import { useTelephone } from '../../commun/appareil';
import { outilsCsvListe } from '../../csv/outils-csv';
import type { CsvModule } from '../../csv/use-csv-module';
import { outilsCalendrier } from '../../objectif/outil-calendrier';
import { outilsDocumentsListe } from '../../documents/outils-liste';
import type { DocumentsModule } from '../../documents/use-documents-module';
import { BarreAlignement } from './BarreAlignement';
import { BarreListe } from './BarreListe';
import { colonnesListe } from './cellules';
import { EnteteListe } from './EnteteListe';
import { EtatListe } from './EtatsListe';
import { enregistrerEtatVue, etatVueModule, garderSelection } from './etat-vue';
import { TableLarge } from './TableLarge';
import { TableTelephone } from './TableTelephone';
import { useAlignement } from './use-alignement';
import { useLignesListe } from './use-lignes-liste';
import { useSelection } from './use-selection';

export interface ProprietesVueListe {
  readonly config: DefinitionModule;
  /** Every record of the module's table for the current mode, most recently modified first. */
  readonly enregistrements: readonly Enregistrement[];
  /** Records of the referenced tables: a phone row names the subject it refers to. */
  readonly references?: Readonly<Record<string, readonly Enregistrement[]>>;
  readonly droits: DroitsRole;
  readonly devise: string;
  readonly modeFormation: boolean;
  /** Text of the information bar; empty hides it. */
  readonly message: string;
  /** The records are being (re)loaded: a card replaces the table. */
  readonly chargement?: boolean;
  /**
   * The list comes back from the form or the record sheet: its scroll position and selection are restored.
   * Otherwise the module is being entered and the selection starts empty.
   */
  readonly retourDeVue?: boolean;
  readonly onCreer: () => void;
  readonly onOuvrir: (enregistrement: Enregistrement) => void;
  readonly onModifier: (enregistrement: Enregistrement) => void;
  /** Asks the container to confirm and delete; `libelle` names what is deleted in the confirmation. */
  readonly onSupprimer: (ids: string[], libelle: string) => void;
  readonly onMessage: (texte: string) => void;
  /** The module view's documents: list tools, selection export and the phone rows' document entries. */
  readonly documents?: DocumentsModule;
  /** The module view's CSV export and import. */
  readonly csv?: CsvModule;
}

const AUCUNE_REFERENCE: Readonly<Record<string, readonly Enregistrement[]>> = {};

/** The list of one module; its whole state starts afresh when the module or the training mode changes. */
export function VueListe(proprietes: ProprietesVueListe) {
  return <ListeModule key={`${proprietes.config.id}:${String(proprietes.modeFormation)}`} {...proprietes} />;
}

function ListeModule(p: ProprietesVueListe) {
  const { config, enregistrements, droits, devise, onOuvrir, onModifier, onCreer } = p;
  const chargement = p.chargement === true;
  const telephone = useTelephone();
  const colonnes = useMemo(() => colonnesListe(config), [config]);
  const colonnesTelephone = useMemo(() => colonnesMobiles(config), [config]);
  const { vue, lignes, indicateurs, changerVue, trier } = useLignesListe(config, enregistrements);
  const selection = useSelection(config.id, p.retourDeVue === true, enregistrements, lignes, chargement);
  const alignement = useAlignement(config.id, colonnes, lignes);

  // Leaving for the form or the sheet remembers where the list was and what was selected.
  const selectionIds = selection.ids;
  const quitter = useCallback(
    (action: () => void) => {
      enregistrerEtatVue(config, { scrollY: window.scrollY });
      garderSelection(config.id, selectionIds);
      action();
    },
    [config, selectionIds],
  );
  const ouvrir = useCallback((e: Enregistrement) => quitter(() => onOuvrir(e)), [quitter, onOuvrir]);
  const modifier = useCallback((e: Enregistrement) => quitter(() => onModifier(e)), [quitter, onModifier]);
  const creer = droits.peutEcrire ? () => quitter(onCreer) : undefined;

  const [scrollInitial] = useState(() => (p.retourDeVue ? etatVueModule(config).scrollY : 0));
  useLayoutEffect(() => {
    if (scrollInitial > 0) window.scrollTo(0, scrollInitial);
  }, [scrollInitial]);

  const doc = p.documents ? outilsDocumentsListe(p.documents, config, lignes) : undefined;
  const outils = [
    ...(p.csv ? outilsCsvListe(p.csv, config, lignes, droits.peutEcrire) : []),
    ...(doc ? [doc.orientation] : []),
    {
      id: 'alignement',
      libelle: alignement.nombre > 0 ? `Alignement (${alignement.nombre})` : 'Alignement',
      actif: alignement.mode,
      onChoisir: alignement.basculerMode,
    },
    ...(doc ? [doc.apercu, doc.vierge] : []),
    ...outilsCalendrier(config, lignes, p.onMessage),
  ];
  const communs = {
    lignes,
    selection: selection.ids,
    toutCoche: selection.toutCoche,
    onBasculerTout: selection.basculerTout,
    onBasculerLigne: selection.basculerLigne,
    tri: vue,
    onTrier: trier,
    devise,
    onOuvrir: ouvrir,
  };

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
      {indicateurs.length > 0 && (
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
        recherche={vue.recherche}
        onRecherche={(recherche) => changerVue({ recherche })}
        filtreStatut={vue.filtreStatut}
        onFiltreStatut={(filtreStatut) => changerVue({ filtreStatut })}
        onAjouter={creer}
      />
      {selection.ids.size > 0 && (droits.peutSupprimer || p.documents) && (
        <div className="dorven-liste-selection" role="region" aria-label="Sélection">
          {droits.peutSupprimer && (
            <button
              type="button"
              className="dorven-btn destructif"
              onClick={() =>
                p.onSupprimer([...selection.ids], `${selection.ids.size} élément(s) sélectionné(s)`)
              }
            >
              Supprimer ({selection.ids.size})
            </button>
          )}
          {p.documents && (
            <button
              type="button"
              className="dorven-btn"
              onClick={() =>
                void p.documents?.exporterSelection(lignes.filter((l) => selection.ids.has(l.id)))
              }
            >
              Exporter PDF sélection
            </button>
          )}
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
      {chargement || lignes.length === 0 ? (
        <EtatListe
          nom={config.nom}
          chargement={chargement}
          aucunEnregistrement={enregistrements.length === 0}
          onCreer={creer}
          onEffacerFiltres={() => changerVue({ recherche: '', filtreStatut: FILTRE_TOUS })}
        />
      ) : !telephone || alignement.mode ? (
        <TableLarge
          {...communs}
          colonnes={colonnes}
          reglages={alignement.reglages}
          modeAlignement={alignement.mode}
          cible={alignement.cible}
          onCibler={alignement.cibler}
          peutEcrire={droits.peutEcrire}
          onModifier={modifier}
        />
      ) : (
        <TableTelephone
          {...communs}
          colonnes={colonnesTelephone}
          module={config}
          references={p.references ?? AUCUNE_REFERENCE}
          onModifier={droits.peutEcrire ? modifier : undefined}
          onSupprimer={droits.peutSupprimer ? p.onSupprimer : undefined}
          onApercuPdf={p.documents ? (e) => p.documents?.ouvrirApercu([e], 'fiche') : undefined}
          onImprimerA4={p.documents ? (e) => p.documents?.imprimer([e], 'fiche') : undefined}
          moduleId={config.id}
        />
      )}
    </section>
  );
}
