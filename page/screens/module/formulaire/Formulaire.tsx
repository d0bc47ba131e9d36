import { useId, type FormEvent } from 'react';
import { moduleParTable } from '../../../definition';
import type { DefinitionChamp, DefinitionModule } from '../../../definition';
import type { SuggestionReference, ValeursFormulaire } from '../../../engine/formulaire-valeurs';
import { champsAffiches } from '../../../engine/formulaire-valeurs';
import { presenterChamp } from '../../../engine/presentation-champ';
import { ChampFormulaire } from './ChampFormulaire';
import { GrilleChamps } from './GrilleChamps';

interface Props {
  config: DefinitionModule;
  valeurs: ValeursFormulaire;
  /** The values with every computed field recomputed. */
  calculees: ValeursFormulaire;
  erreurs: Readonly<Record<string, string>>;
  edition: boolean;
  devise: string;
  peutEcrire: boolean;
  occupe: boolean;
  suggestions: Readonly<Record<string, readonly SuggestionReference[]>>;
  onChanger(cle: string, valeur: unknown): void;
  onEnregistrer(): void;
  onAnnuler(): void;
  /** Given only when creating outside training mode. */
  onEntrainer?(): void;
  onCreationRapide(champ: DefinitionChamp): void;
}

/** The record form, built from the module definition and laid out by the layout engine. */
export function Formulaire(props: Props) {
  const { config, valeurs, calculees, erreurs, edition, devise, peutEcrire, occupe, suggestions } = props;
  const idTitre = useId();
  const champs = champsAffiches(config.champs, calculees);

  const soumettre = (e: FormEvent) => {
    e.preventDefault();
    props.onEnregistrer();
  };

  const rendreChamp = (champ: DefinitionChamp) => {
    const cible = champ.type === 'reference' && champ.reference ? moduleParTable(champ.reference) : undefined;
    const titreCreation = cible ? `Créer rapidement : ${cible.objetCentral}` : '';
    return (
      <ChampFormulaire
        champ={champ}
        presentation={presenterChamp(champ, devise)}
        id={`f-${champ.cle}`}
        valeur={champ.type === 'calcule' ? calculees[champ.cle] : valeurs[champ.cle]}
        devise={devise}
        erreur={erreurs[champ.cle]}
        onChange={(valeur) => props.onChanger(champ.cle, valeur)}
        idSuggestions={cible ? `suggestions-${champ.cle}` : undefined}
        bouton={
          cible && peutEcrire ? (
            <button
              type="button"
              className="dorven-btn-add"
              title={titreCreation}
              aria-label={titreCreation}
              onClick={() => props.onCreationRapide(champ)}
            >
              +
            </button>
          ) : undefined
        }
      />
    );
  };

  return (
    <form className="dorven-card dorven-formulaire" noValidate aria-labelledby={idTitre} onSubmit={soumettre}>
      <div className="dorven-formulaire-entete">
        <h2 id={idTitre} className="dorven-modal-title">
          {edition ? `Modifier — ${config.objetCentral}` : `Enregistrer — ${config.objetCentral}`}
        </h2>
        {props.onEntrainer && (
          <button type="button" className="dorven-btn" onClick={props.onEntrainer}>
            S&apos;entraîner sur ce formulaire
          </button>
        )}
      </div>
      <GrilleChamps champs={champs} devise={devise} pourcentageParDefaut={25} rendreChamp={rendreChamp} />
      {champs
        .filter((champ) => champ.type === 'reference' && champ.reference && moduleParTable(champ.reference))
        .map((champ) => (
          <datalist key={champ.cle} id={`suggestions-${champ.cle}`}>
            {(suggestions[champ.reference ?? ''] ?? []).map(({ valeur, nom }) => (
              <option key={valeur} value={valeur} label={nom || undefined} />
            ))}
          </datalist>
        ))}
      <div className="dorven-modal-actions">
        <button type="button" className="dorven-btn" onClick={props.onAnnuler}>
          Annuler
        </button>
        <button type="submit" className="dorven-btn primaire" disabled={occupe}>
          {edition ? 'Mettre à jour' : 'Enregistrer'}
        </button>
      </div>
    </form>
  );
}
