import { useEffect, useEffectEvent, useLayoutEffect, useMemo, useState } from 'react';
import type { DefinitionModule } from '../../definition';
import type { BaseFiches } from '../../engine/base-memoire';
import { ecrivainFiches } from '../../engine/base/dependances-ecriture';
import { droitsRole } from '../../engine/droits';
import { suggestionsReference, type SuggestionReference } from '../../engine/formulaire-valeurs';
import type { EnvoyeurMutation } from '../../engine/stockage-fiche';
import type { Structure } from '../../engine/structure';
import type { Enregistrement } from '../../engine/types';
import { BarreInformation } from './formulaire/BarreInformation';
import { DialogueCreationRapide } from './formulaire/DialogueCreationRapide';
import { DialogueModifications, DialogueSuppression } from './formulaire/DialoguesModule';
import { EnteteVue } from './formulaire/EnteteVue';
import { FicheEnregistrement } from './formulaire/FicheEnregistrement';
import { Formulaire } from './formulaire/Formulaire';
import { useCreationRapide } from './formulaire/use-creation-rapide';
import { useDonneesModule } from './formulaire/use-donnees-module';
import { useEditionFiche } from './formulaire/use-edition-fiche';
import { useSuppression } from './formulaire/use-suppression';
import { VueListe } from './liste';
import { DialogueImportCsv } from '../csv/ApercuImport';
import { useCsvModule } from '../csv/use-csv-module';
import { ActionsDocumentFiche } from '../documents/ActionsDocumentFiche';
import { useDocumentsModule } from '../documents/use-documents-module';

export type VueModule = 'liste' | 'formulaire' | 'fiche';

const MESSAGE_LECTURE_IMPOSSIBLE = 'Impossible de lire les enregistrements de ce module.';

/** The shell forwards its back action here first; cancelling the event means the module handled it. */
export const EVENEMENT_RETOUR_MODULE = 'dorven-back-module';

export interface ProprietesEcranModule {
  config: DefinitionModule;
  utilisateur: string;
  role: string;
  devise: string;
  structure: Structure;
  modeFormation: boolean;
  /** Collaborator mode: the tables received from the owner's device. */
  tablesExternes?: Record<string, Enregistrement[]>;
  /** Collaborator mode: sends a change to the owner's device instead of writing locally. */
  onMutationExterne?: EnvoyeurMutation;
  /** Collaborator mode: where training records are kept, since no local database is opened. */
  baseFormation?: BaseFiches;
  /** Changes once records were written by something else than this screen (a pull on the owner's device). */
  actualisation?: unknown;
  onDonneesModifiees(): void;
  onDirtyChange(dirty: boolean): void;
  onVueChange(vue: VueModule): void;
  onEntrainerFormulaire?(): void;
}

/** A module screen: its list, record form and record sheet, with their dialogs. */
export function EcranModule(props: ProprietesEcranModule) {
  // Changing module or training mode starts from a clean screen: list view, no form, no dialog, no message.
  return <ModuleCourant key={`${props.config.id}|${props.modeFormation ? 'formation' : 'op'}`} {...props} />;
}

function ModuleCourant(props: ProprietesEcranModule) {
  const { config, utilisateur, devise, modeFormation, onMutationExterne } = props;
  const droits = droitsRole(props.role);
  const base = modeFormation ? props.baseFormation : undefined;
  const donnees = useDonneesModule(config, modeFormation, props.tablesExternes, base, props.actualisation);
  const ecrivain = useMemo(
    () =>
      ecrivainFiches({
        utilisateur,
        formation: modeFormation,
        ...(onMutationExterne ? { envoyeur: onMutationExterne } : {}),
        ...(base ? { base } : {}),
      }),
    [utilisateur, modeFormation, onMutationExterne, base],
  );
  const [vue, setVue] = useState<VueModule>('liste');
  const [ouverte, setOuverte] = useState<Enregistrement | undefined>();
  const [message, setMessage] = useState('');
  const [retourDeVue, setRetourDeVue] = useState(false);

  const formulaire = useEditionFiche({
    config,
    modeFormation,
    droits,
    affiche: vue === 'formulaire',
    ecrivain,
    afficher: () => setVue('formulaire'),
    revenir: revenirListe,
    apresEnregistrement: async (record, texte) => {
      setMessage(texte);
      setOuverte(record);
      revenirListe();
      await donnees.recharger();
      props.onDonneesModifiees();
    },
    onMessage: setMessage,
  });

  const documents = useDocumentsModule({
    config,
    structure: props.structure,
    devise,
    message,
    onMessage: setMessage,
  });

  const csv = useCsvModule({
    config,
    peutEcrire: droits.peutEcrire,
    existants: () => donnees.enregistrements,
    ecrireLot: async (fiches) => {
      const resultats = await ecrivain.stockerLot(config.table, fiches);
      // A local write fails only when the database does, which stops the import; the owner's device refusing
      // one row does not.
      const local = !onMutationExterne || modeFormation;
      const echec = resultats.find((r) => !r.ok);
      if (local && echec) throw new Error(echec.message);
      return resultats;
    },
    onMessage: setMessage,
    apresImport: async () => {
      await donnees.recharger();
      props.onDonneesModifiees();
    },
  });

  const suggestions = useMemo(() => {
    const parTable: Record<string, SuggestionReference[]> = {};
    for (const [table, liste] of Object.entries(donnees.references))
      parTable[table] = suggestionsReference(liste, table);
    return parTable;
  }, [donnees.references]);
  // The sheet follows the stored record when the records are reloaded (a collaborator's tables change).
  const fiche = ouverte && (donnees.enregistrements.find((e) => e.id === ouverte.id) ?? ouverte);

  const signalerVue = useEffectEvent((v: VueModule) => props.onVueChange(v));
  const signalerSale = useEffectEvent((s: boolean) => props.onDirtyChange(s));
  useEffect(() => {
    signalerVue(vue);
  }, [vue]);
  useEffect(() => {
    signalerSale(vue === 'formulaire' && formulaire.sale);
  }, [vue, formulaire.sale]);

  // The form and the sheet open at the top; the list puts itself back where it was left.
  useLayoutEffect(() => {
    if (vue !== 'liste') window.scrollTo(0, 0);
  }, [vue]);

  function revenirListe() {
    formulaire.fermer();
    setRetourDeVue(true);
    setVue('liste');
  }

  function ouvrirFiche(enregistrement: Enregistrement) {
    setOuverte(enregistrement);
    setVue('fiche');
  }

  function quitterVue() {
    if (vue === 'formulaire' && formulaire.demanderSortie()) return;
    revenirListe();
  }

  const creationRapide = useCreationRapide({
    peutEcrire: droits.peutEcrire,
    stocker: (table, valeursCible) => ecrivain.stocker(table, { valeurs: valeursCible }),
    apresCreation: async (cle, libelle, texte) => {
      await donnees.recharger();
      formulaire.changer(cle, libelle);
      props.onDonneesModifiees();
      setMessage(texte);
    },
  });

  const suppression = useSuppression({
    peutSupprimer: droits.peutSupprimer,
    supprimer: (ids) => ecrivain.supprimer(config.table, ids),
    apresSuppression: async (resultat) => {
      if (ouverte && resultat.supprimes.includes(String(ouverte.id))) {
        setOuverte(undefined);
        if (vue === 'fiche') revenirListe();
      }
      setMessage(resultat.message);
      if (resultat.supprimes.length === 0) return;
      await donnees.recharger();
      props.onDonneesModifiees();
    },
    onMessage: setMessage,
  });

  // The first open item closes; otherwise the form or sheet is left; in the list the shell goes on.
  const surRetour = useEffectEvent((evenement: Event) => {
    if (evenement.defaultPrevented) return;
    if (formulaire.dialogueModifications) formulaire.fermerDialogue();
    else if (suppression.suppression) suppression.annuler();
    else if (creationRapide.creation) creationRapide.fermer();
    else if (documents.ouvert) documents.fermer();
    else if (vue !== 'liste') quitterVue();
    else return;
    evenement.preventDefault();
  });
  useEffect(() => {
    const ecouter = (evenement: Event) => surRetour(evenement);
    window.addEventListener(EVENEMENT_RETOUR_MODULE, ecouter);
    return () => window.removeEventListener(EVENEMENT_RETOUR_MODULE, ecouter);
  }, []);

  return (
    <section className="dorven-module" data-testid={`ecran-module-${config.id}`} data-vue={vue}>
      {vue !== 'liste' && (
        <>
          <EnteteVue config={config} vue={vue} edition={formulaire.edition} onQuitter={quitterVue} />
          <BarreInformation message={message} onFermer={() => setMessage('')} />
        </>
      )}
      {vue === 'liste' && (
        <VueListe
          config={config}
          enregistrements={donnees.enregistrements}
          references={donnees.references}
          droits={droits}
          devise={devise}
          modeFormation={modeFormation}
          message={donnees.echec && message === '' ? MESSAGE_LECTURE_IMPOSSIBLE : message}
          chargement={!donnees.charge}
          retourDeVue={retourDeVue}
          onCreer={formulaire.ouvrirCreation}
          onOuvrir={ouvrirFiche}
          onModifier={formulaire.ouvrirEdition}
          onSupprimer={suppression.demander}
          onMessage={setMessage}
          documents={documents}
          csv={csv}
        />
      )}
      {vue === 'formulaire' && (
        <Formulaire
          config={config}
          valeurs={formulaire.valeurs}
          calculees={formulaire.calculees}
          erreurs={formulaire.erreurs}
          edition={formulaire.edition}
          devise={devise}
          peutEcrire={droits.peutEcrire}
          occupe={formulaire.occupe}
          suggestions={suggestions}
          onChanger={formulaire.changer}
          onEnregistrer={() => void formulaire.enregistrer()}
          onAnnuler={quitterVue}
          onEntrainer={!formulaire.edition && !modeFormation ? props.onEntrainerFormulaire : undefined}
          onCreationRapide={creationRapide.ouvrir}
        />
      )}
      {vue === 'fiche' && fiche && (
        <FicheEnregistrement
          config={config}
          enregistrement={fiche}
          devise={devise}
          droits={droits}
          onSupprimer={() => suppression.demander([String(fiche.id)], `cette fiche (${config.objetCentral})`)}
          onModifier={() => formulaire.ouvrirEdition(fiche)}
          documents={<ActionsDocumentFiche config={config} enregistrement={fiche} documents={documents} />}
        />
      )}
      {formulaire.dialogueModifications && (
        <DialogueModifications
          occupe={formulaire.occupe}
          onContinuer={formulaire.fermerDialogue}
          onAbandonner={revenirListe}
          onEnregistrer={() => void formulaire.enregistrer()}
        />
      )}
      {creationRapide.creation && (
        <DialogueCreationRapide
          cible={creationRapide.creation.cible}
          valeurs={creationRapide.creation.valeurs}
          erreur={creationRapide.creation.erreur}
          devise={devise}
          occupe={creationRapide.occupe}
          onChanger={creationRapide.changer}
          onCreer={() => void creationRapide.creer()}
          onFermer={creationRapide.fermer}
        />
      )}
      {suppression.suppression && (
        <DialogueSuppression
          libelle={suppression.suppression.libelle}
          occupe={suppression.occupe}
          onAnnuler={suppression.annuler}
          onConfirmer={() => void suppression.confirmer()}
        />
      )}
      {documents.visionneuse}
      <DialogueImportCsv module={config} csv={csv} />
    </section>
  );
}
