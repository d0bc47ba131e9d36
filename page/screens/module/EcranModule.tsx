import { useEffect, useEffectEvent, useLayoutEffect, useMemo, useState } from 'react';
import type { DefinitionModule } from '../../definition';
import { REFUS_CREATION, REFUS_ENREGISTREMENT, REFUS_MODIFICATION, droitsRole } from '../../engine/droits';
import { ecrireEnregistrement, supprimerEnregistrements } from '../../engine/enregistrements';
import { controlerFormulaire } from '../../engine/formulaire-controles';
import {
  calculerValeurs,
  champsAffiches,
  suggestionsReference,
  valeursCreation,
  valeursEdition,
  versionDeBase,
  type ValeursFormulaire,
} from '../../engine/formulaire-valeurs';
import { uuidAleatoire } from '../../engine/sources';
import {
  MESSAGE_NON_APPLIQUE,
  stockerFiche,
  supprimerFiches,
  type EnvoyeurMutation,
} from '../../engine/stockage-fiche';
import type { Structure } from '../../engine/structure';
import type { Enregistrement } from '../../engine/types';
import { BarreInformation } from './formulaire/BarreInformation';
import { chargerBrouillon, effacerBrouillon, sauverBrouillon } from './formulaire/brouillon';
import { DialogueCreationRapide } from './formulaire/DialogueCreationRapide';
import { DialogueModifications, DialogueSuppression } from './formulaire/DialoguesModule';
import { EnteteVue } from './formulaire/EnteteVue';
import { FicheEnregistrement } from './formulaire/FicheEnregistrement';
import { Formulaire } from './formulaire/Formulaire';
import { useCreationRapide } from './formulaire/use-creation-rapide';
import { useDonneesModule } from './formulaire/use-donnees-module';
import { useSuppression } from './formulaire/use-suppression';
import { VueListe } from './liste';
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
  onDonneesModifiees(): void;
  onDirtyChange(dirty: boolean): void;
  onVueChange(vue: VueModule): void;
  onEntrainerFormulaire?(): void;
}

interface Edition {
  readonly id: string;
  readonly versionDeBase: number;
  readonly creeLe?: string;
}

/** A module screen: its list, record form and record sheet, with their dialogs. */
export function EcranModule(props: ProprietesEcranModule) {
  // Changing module or training mode starts from a clean screen: list view, no form, no dialog, no message.
  return <ModuleCourant key={`${props.config.id}|${props.modeFormation ? 'formation' : 'op'}`} {...props} />;
}

function ModuleCourant(props: ProprietesEcranModule) {
  const { config, utilisateur, devise, modeFormation, onMutationExterne } = props;
  const droits = droitsRole(props.role);
  const donnees = useDonneesModule(config, modeFormation, props.tablesExternes);
  const [vue, setVue] = useState<VueModule>('liste');
  const [valeurs, setValeurs] = useState<ValeursFormulaire>({});
  const [edition, setEdition] = useState<Edition | undefined>();
  const [sale, setSale] = useState(false);
  const [erreurs, setErreurs] = useState<Record<string, string>>({});
  const [ouverte, setOuverte] = useState<Enregistrement | undefined>();
  const [dialogueModifications, setDialogueModifications] = useState(false);
  const [message, setMessage] = useState('');
  const [occupe, setOccupe] = useState(false);
  const [retourDeVue, setRetourDeVue] = useState(false);

  const documents = useDocumentsModule({
    config,
    structure: props.structure,
    devise,
    message,
    onMessage: setMessage,
  });

  const calculees = useMemo(() => calculerValeurs(config, valeurs), [config, valeurs]);
  const suggestions = useMemo(() => {
    const parTable: Record<string, string[]> = {};
    for (const [table, liste] of Object.entries(donnees.references))
      parTable[table] = suggestionsReference(liste);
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
    signalerSale(vue === 'formulaire' && sale);
  }, [vue, sale]);

  // While creating, every change is kept as the draft; editing never touches it.
  useEffect(() => {
    if (vue === 'formulaire' && !edition && sale) sauverBrouillon(config.id, modeFormation, valeurs);
  }, [vue, edition, sale, valeurs, config.id, modeFormation]);

  // The form and the sheet open at the top; the list puts itself back where it was left.
  useLayoutEffect(() => {
    if (vue !== 'liste') window.scrollTo(0, 0);
  }, [vue]);

  function revenirListe() {
    setDialogueModifications(false);
    setSale(false);
    setEdition(undefined);
    setRetourDeVue(true);
    setVue('liste');
  }

  function ouvrirCreation() {
    if (!droits.peutEcrire) return setMessage(REFUS_CREATION);
    setValeurs(valeursCreation(config, chargerBrouillon(config, modeFormation), new Date()));
    setEdition(undefined);
    setErreurs({});
    setSale(false);
    setVue('formulaire');
  }

  function ouvrirEdition(enregistrement: Enregistrement) {
    if (!droits.peutEcrire) return setMessage(REFUS_MODIFICATION);
    setValeurs(valeursEdition(config, enregistrement));
    setEdition({
      id: String(enregistrement.id),
      versionDeBase: versionDeBase(enregistrement),
      ...(typeof enregistrement.cree_le === 'string' ? { creeLe: enregistrement.cree_le } : {}),
    });
    setErreurs({});
    setSale(false);
    setVue('formulaire');
  }

  function ouvrirFiche(enregistrement: Enregistrement) {
    setOuverte(enregistrement);
    setVue('fiche');
  }

  function quitterVue() {
    if (vue === 'formulaire' && sale) setDialogueModifications(true);
    else revenirListe();
  }

  function changer(cle: string, valeur: unknown) {
    setValeurs((actuelles) => ({ ...actuelles, [cle]: valeur }));
    setSale(true);
  }

  const dependances = (table: string) => ({
    table,
    utilisateur,
    formation: modeFormation,
    ...(onMutationExterne ? { envoyeur: onMutationExterne } : {}),
    ecrireLocal: ecrireEnregistrement,
    maintenant: () => new Date(),
    nouvelUuid: uuidAleatoire,
  });

  async function enregistrer() {
    if (occupe) return;
    if (!droits.peutEcrire) {
      setDialogueModifications(false);
      return setMessage(REFUS_ENREGISTREMENT);
    }
    const verdict = controlerFormulaire(champsAffiches(config.champs, calculees), calculees);
    setErreurs(verdict);
    const premiereErreur = Object.keys(verdict)[0];
    if (premiereErreur !== undefined) {
      setDialogueModifications(false);
      // The first message may sit far down a phone form: bring its field into view.
      requestAnimationFrame(() => document.getElementById(`f-${premiereErreur}`)?.focus());
      return;
    }
    const aStocker = edition
      ? {
          ...calculees,
          est_exemple: false,
          id: edition.id,
          ...(edition.creeLe ? { cree_le: edition.creeLe } : {}),
        }
      : { ...calculees, est_exemple: false };
    setOccupe(true);
    const resultat = await stockerFiche(
      { valeurs: aStocker, ...(edition ? { versionDeBase: edition.versionDeBase } : {}) },
      dependances(config.table),
    );
    setOccupe(false);
    setDialogueModifications(false);
    if (!resultat.ok) {
      setMessage(resultat.message ?? MESSAGE_NON_APPLIQUE);
      // A conflict is settled in the resolution dialog; the input is not kept.
      if (resultat.conflit) revenirListe();
      return;
    }
    if (!edition) effacerBrouillon(config.id, modeFormation);
    setMessage(
      resultat.message ?? (edition ? 'Modifications enregistrées.' : 'Enregistrement créé avec succès.'),
    );
    setOuverte(resultat.record);
    revenirListe();
    await donnees.recharger();
    props.onDonneesModifiees();
  }

  const creationRapide = useCreationRapide({
    peutEcrire: droits.peutEcrire,
    stocker: (table, valeursCible) => stockerFiche({ valeurs: valeursCible }, dependances(table)),
    apresCreation: async (cle, libelle, texte) => {
      await donnees.recharger();
      changer(cle, libelle);
      props.onDonneesModifiees();
      setMessage(texte);
    },
  });

  const suppression = useSuppression({
    peutSupprimer: droits.peutSupprimer,
    supprimer: (ids) =>
      supprimerFiches(ids, {
        table: config.table,
        utilisateur,
        formation: modeFormation,
        ...(onMutationExterne ? { envoyeur: onMutationExterne } : {}),
        supprimerLocal: supprimerEnregistrements,
      }),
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
    if (dialogueModifications) setDialogueModifications(false);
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
          <EnteteVue config={config} vue={vue} edition={edition !== undefined} onQuitter={quitterVue} />
          <BarreInformation message={message} onFermer={() => setMessage('')} />
        </>
      )}
      {vue === 'liste' && (
        <VueListe
          config={config}
          enregistrements={donnees.enregistrements}
          droits={droits}
          devise={devise}
          modeFormation={modeFormation}
          message={donnees.echec && message === '' ? MESSAGE_LECTURE_IMPOSSIBLE : message}
          chargement={!donnees.charge}
          retourDeVue={retourDeVue}
          onCreer={ouvrirCreation}
          onOuvrir={ouvrirFiche}
          onModifier={ouvrirEdition}
          onSupprimer={suppression.demander}
          onMessage={setMessage}
          documents={documents}
        />
      )}
      {vue === 'formulaire' && (
        <Formulaire
          config={config}
          valeurs={valeurs}
          calculees={calculees}
          erreurs={erreurs}
          edition={edition !== undefined}
          devise={devise}
          peutEcrire={droits.peutEcrire}
          occupe={occupe}
          suggestions={suggestions}
          onChanger={changer}
          onEnregistrer={() => void enregistrer()}
          onAnnuler={quitterVue}
          onEntrainer={!edition && !modeFormation ? props.onEntrainerFormulaire : undefined}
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
          onModifier={() => ouvrirEdition(fiche)}
          documents={<ActionsDocumentFiche config={config} enregistrement={fiche} documents={documents} />}
        />
      )}
      {dialogueModifications && (
        <DialogueModifications
          occupe={occupe}
          onContinuer={() => setDialogueModifications(false)}
          onAbandonner={revenirListe}
          onEnregistrer={() => void enregistrer()}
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
    </section>
  );
}
