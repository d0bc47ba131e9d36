import { useEffect, useMemo, useState } from 'react';
import type { DefinitionModule } from '../../../definition';
import type { DroitsRole } from '../../../engine/droits';
import { REFUS_CREATION, REFUS_ENREGISTREMENT, REFUS_MODIFICATION } from '../../../engine/droits';
import { controlerFormulaire } from '../../../engine/formulaire-controles';
import {
  calculerValeurs,
  champsAffiches,
  valeursCreation,
  valeursEdition,
  versionDeBase,
  type ValeursFormulaire,
} from '../../../engine/formulaire-valeurs';
import type { EcrivainFiches } from '../../../engine/base/dependances-ecriture';
import { MESSAGE_NON_APPLIQUE } from '../../../engine/stockage-fiche';
import type { Enregistrement } from '../../../engine/types';
import { chargerBrouillon, effacerBrouillon, sauverBrouillon } from './brouillon';

interface Edition {
  readonly id: string;
  readonly versionDeBase: number;
  readonly creeLe?: string;
}

interface Options {
  config: DefinitionModule;
  modeFormation: boolean;
  droits: DroitsRole;
  /** The form is on screen; the draft is only kept then. */
  affiche: boolean;
  ecrivain: EcrivainFiches;
  /** Shows the form once its values are set. */
  afficher(): void;
  /** Leaves the form for the list. */
  revenir(): void;
  /** After a successful save: the stored record, the message, then the reload. */
  apresEnregistrement(record: Enregistrement | undefined, message: string): Promise<void>;
  onMessage(message: string): void;
}

/** The record form's flow: opening for a creation or an edit, the input, the check and the save. */
export function useEditionFiche(options: Options) {
  const { config, modeFormation, droits, affiche } = options;
  const [valeurs, setValeurs] = useState<ValeursFormulaire>({});
  const [edition, setEdition] = useState<Edition | undefined>();
  const [sale, setSale] = useState(false);
  const [erreurs, setErreurs] = useState<Record<string, string>>({});
  const [occupe, setOccupe] = useState(false);
  const [dialogueModifications, setDialogueModifications] = useState(false);
  const calculees = useMemo(() => calculerValeurs(config, valeurs), [config, valeurs]);

  // While creating, every change is kept as the draft; editing never touches it.
  useEffect(() => {
    if (affiche && !edition && sale) sauverBrouillon(config.id, modeFormation, valeurs);
  }, [affiche, edition, sale, valeurs, config.id, modeFormation]);

  function ouvrir(valeursInitiales: ValeursFormulaire, nouvelle: Edition | undefined) {
    setValeurs(valeursInitiales);
    setEdition(nouvelle);
    setErreurs({});
    setSale(false);
    options.afficher();
  }

  function ouvrirCreation() {
    if (!droits.peutEcrire) return options.onMessage(REFUS_CREATION);
    ouvrir(valeursCreation(config, chargerBrouillon(config, modeFormation), new Date()), undefined);
  }

  function ouvrirEdition(enregistrement: Enregistrement) {
    if (!droits.peutEcrire) return options.onMessage(REFUS_MODIFICATION);
    ouvrir(valeursEdition(config, enregistrement), {
      id: String(enregistrement.id),
      versionDeBase: versionDeBase(enregistrement),
      ...(typeof enregistrement.cree_le === 'string' ? { creeLe: enregistrement.cree_le } : {}),
    });
  }

  function changer(cle: string, valeur: unknown) {
    setValeurs((actuelles) => ({ ...actuelles, [cle]: valeur }));
    setSale(true);
  }

  /** Forgets the open form; the caller shows the list. */
  function fermer() {
    setDialogueModifications(false);
    setSale(false);
    setEdition(undefined);
  }

  /** Leaving with unsaved input asks first; returns false when the form can be left at once. */
  function demanderSortie(): boolean {
    if (!sale) return false;
    setDialogueModifications(true);
    return true;
  }

  async function enregistrer() {
    if (occupe) return;
    if (!droits.peutEcrire) {
      setDialogueModifications(false);
      return options.onMessage(REFUS_ENREGISTREMENT);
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
    const resultat = await options.ecrivain.stocker(config.table, {
      valeurs: aStocker,
      ...(edition ? { versionDeBase: edition.versionDeBase } : {}),
    });
    setOccupe(false);
    setDialogueModifications(false);
    if (!resultat.ok) {
      options.onMessage(resultat.message ?? MESSAGE_NON_APPLIQUE);
      // A conflict is settled in the resolution dialog; the input is not kept.
      if (resultat.conflit) options.revenir();
      return;
    }
    if (!edition) effacerBrouillon(config.id, modeFormation);
    await options.apresEnregistrement(
      resultat.record,
      resultat.message ?? (edition ? 'Modifications enregistrées.' : 'Enregistrement créé avec succès.'),
    );
  }

  return {
    valeurs,
    calculees,
    erreurs,
    edition: edition !== undefined,
    sale,
    occupe,
    dialogueModifications,
    fermerDialogue: () => setDialogueModifications(false),
    ouvrirCreation,
    ouvrirEdition,
    changer,
    fermer,
    demanderSortie,
    enregistrer,
  };
}
