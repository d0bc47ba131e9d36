import type { FormEvent } from 'react';
import type { DefinitionModule } from '../../../definition';
import { champsCreationRapide, type ValeursFormulaire } from '../../../engine/formulaire-valeurs';
import { presenterChamp } from '../../../engine/presentation-champ';
import { ChampFormulaire } from './ChampFormulaire';
import { Dialogue } from './Dialogue';
import { GrilleChamps } from './GrilleChamps';

interface Props {
  cible: DefinitionModule;
  valeurs: ValeursFormulaire;
  erreur: string;
  devise: string;
  occupe: boolean;
  onChanger(cle: string, valeur: unknown): void;
  onCreer(): void;
  onFermer(): void;
}

/** Creates a record of the referenced module and hands its label back to the referencing field. */
export function DialogueCreationRapide({
  cible,
  valeurs,
  erreur,
  devise,
  occupe,
  onChanger,
  onCreer,
  onFermer,
}: Props) {
  const champs = champsCreationRapide(cible);
  const soumettre = (e: FormEvent) => {
    e.preventDefault();
    onCreer();
  };
  return (
    <Dialogue titre={`Création rapide — ${cible.objetCentral}`} onFermer={onFermer}>
      <form noValidate onSubmit={soumettre}>
        <GrilleChamps
          champs={champs}
          devise={devise}
          pourcentageParDefaut={50}
          rendreChamp={(champ) => (
            <ChampFormulaire
              champ={champ}
              presentation={presenterChamp(champ, devise)}
              id={`creation-rapide-${champ.cle}`}
              valeur={valeurs[champ.cle]}
              devise={devise}
              compact
              onChange={(valeur) => onChanger(champ.cle, valeur)}
            />
          )}
        />
        {erreur && (
          <p className="dorven-field-error" role="alert">
            {erreur}
          </p>
        )}
        <div className="dorven-modal-actions">
          <button type="button" className="dorven-btn" onClick={onFermer}>
            Annuler
          </button>
          <button type="submit" className="dorven-btn primaire" disabled={occupe}>
            Créer et sélectionner
          </button>
        </div>
      </form>
    </Dialogue>
  );
}
