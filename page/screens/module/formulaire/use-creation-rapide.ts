import { useState } from 'react';
import { moduleParTable } from '../../../definition';
import type { DefinitionChamp, DefinitionModule } from '../../../definition';
import { REFUS_CREATION_RAPIDE } from '../../../engine/droits';
import { controlerCreationRapide } from '../../../engine/formulaire-controles';
import { calculerValeurs, valeursCreation, type ValeursFormulaire } from '../../../engine/formulaire-valeurs';
import { libelleEnregistrement } from '../../../engine/libelle-enregistrement';
import type { ResultatStockage } from '../../../engine/stockage-fiche';

export const MESSAGE_CREATION_RAPIDE_REFUSEE = 'Création rapide refusée.';

export interface CreationRapide {
  /** The referencing field of the form. */
  readonly cle: string;
  readonly cible: DefinitionModule;
  readonly valeurs: ValeursFormulaire;
  readonly erreur: string;
}

interface Options {
  peutEcrire: boolean;
  stocker(table: string, valeurs: ValeursFormulaire): Promise<ResultatStockage>;
  /** After a successful creation: reload, fill the referencing field, report. */
  apresCreation(cle: string, libelle: string, message: string): Promise<void>;
}

/** The quick-creation dialog's state: the target's values, its check and its storing. */
export function useCreationRapide({ peutEcrire, stocker, apresCreation }: Options) {
  const [creation, setCreation] = useState<CreationRapide | undefined>();
  const [occupe, setOccupe] = useState(false);

  function ouvrir(champ: DefinitionChamp) {
    const cible = champ.reference ? moduleParTable(champ.reference) : undefined;
    if (!peutEcrire || !cible) return;
    setCreation({
      cle: champ.cle,
      cible,
      valeurs: valeursCreation(cible, undefined, new Date()),
      erreur: '',
    });
  }

  function changer(cle: string, valeur: unknown) {
    setCreation((c) => c && { ...c, valeurs: { ...c.valeurs, [cle]: valeur } });
  }

  async function creer() {
    const demande = creation;
    if (!demande || occupe) return;
    if (!peutEcrire) return setCreation({ ...demande, erreur: REFUS_CREATION_RAPIDE });
    const valeurs = calculerValeurs(demande.cible, demande.valeurs);
    const erreur = controlerCreationRapide(demande.cible.champs, valeurs);
    if (erreur) return setCreation({ ...demande, erreur });
    setOccupe(true);
    const resultat = await stocker(demande.cible.table, { ...valeurs, est_exemple: false });
    setOccupe(false);
    if (!resultat.ok) {
      return setCreation({ ...demande, erreur: resultat.messageReponse ?? MESSAGE_CREATION_RAPIDE_REFUSEE });
    }
    const libelle = libelleEnregistrement(resultat.record ?? valeurs);
    setCreation(undefined);
    await apresCreation(
      demande.cle,
      libelle,
      resultat.message ?? `${demande.cible.objetCentral} « ${libelle} » créé et sélectionné.`,
    );
  }

  return { creation, occupe, ouvrir, changer, creer, fermer: () => setCreation(undefined) };
}
