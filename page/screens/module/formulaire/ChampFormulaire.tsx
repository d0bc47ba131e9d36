import type { ReactNode } from 'react';
import type { DefinitionChamp } from '../../../definition';
import { afficherMontant } from '../../../engine/nombres';
import { estCleTelephone, type PresentationChamp } from '../../../engine/presentation-champ';
import { uniteOmise } from '../../../engine/unite-champ';
import { ListeLisible } from '../../commun/ListeLisible';
import { AideChamp } from './AideChamp';
import { ChampDate } from '../../champs/ChampDate';
import { ChampNombre } from './ChampNombre';

export interface ProprietesChamp {
  champ: DefinitionChamp;
  presentation: PresentationChamp;
  /** Element id of the control. */
  id: string;
  valeur: unknown;
  devise: string;
  erreur?: string;
  onChange(valeur: unknown): void;
  /** Quick creation: no hint line, no help mark, no empty first entry in drop-downs. */
  compact?: boolean;
  /** Id of the datalist offering this field's suggestions. */
  idSuggestions?: string;
  /** Button placed beside the input (the quick-creation "+"). */
  bouton?: ReactNode;
}

function texte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

function Controle({
  champ,
  presentation,
  id,
  valeur,
  devise,
  erreur,
  onChange,
  compact,
  idSuggestions,
}: ProprietesChamp) {
  const invalide = Boolean(erreur);
  const idErreur = erreur ? `${id}-erreur` : undefined;
  switch (champ.type) {
    case 'select':
    case 'statut': {
      const options = champ.options ?? [];
      const actuelle = texte(valeur);
      // A stored value outside the options (an import) stays visible rather than being silently replaced.
      const horsListe = actuelle !== '' && !options.includes(actuelle);
      return (
        <ListeLisible
          id={id}
          texteChoisi={actuelle === '' && !compact ? 'Sélectionner...' : actuelle}
          value={actuelle}
          aria-invalid={invalide}
          aria-describedby={idErreur}
          onChange={(e) => onChange(e.target.value)}
        >
          {!compact && <option value="">Sélectionner...</option>}
          {horsListe && <option value={actuelle}>{actuelle}</option>}
          {options.map((option) => (
            <option key={option} value={option}>
              {option}
            </option>
          ))}
        </ListeLisible>
      );
    }
    case 'textarea':
      return (
        <textarea
          id={id}
          className="dorven-textarea"
          placeholder={presentation.placeholder}
          value={texte(valeur)}
          aria-invalid={invalide}
          aria-describedby={idErreur}
          onChange={(e) => onChange(e.target.value)}
        />
      );
    case 'calcule':
      return (
        <input
          id={id}
          className="dorven-input dorven-input-calcule"
          type="text"
          readOnly
          value={typeof valeur === 'number' ? afficherMontant(valeur, devise) : texte(valeur)}
          aria-describedby={idErreur}
        />
      );
    case 'entier':
    case 'decimal':
    case 'montant':
      return (
        <ChampNombre
          id={id}
          type={champ.type}
          valeur={valeur}
          placeholder={presentation.placeholder}
          invalide={invalide}
          idErreur={idErreur}
          unite={uniteOmise(champ, presentation.label)}
          onChange={onChange}
        />
      );
    default:
      return (
        <input
          id={id}
          className="dorven-input"
          type="text"
          inputMode={estCleTelephone(champ.cle) ? 'tel' : undefined}
          autoComplete="off"
          list={idSuggestions}
          placeholder={presentation.placeholder}
          value={texte(valeur)}
          aria-invalid={invalide}
          aria-describedby={idErreur}
          onChange={(e) => onChange(e.target.value)}
        />
      );
  }
}

/** One field of a form: label, help mark, control, hint and save error; dates use the date field. */
export function ChampFormulaire(props: ProprietesChamp) {
  const { champ, presentation, id, valeur, erreur, onChange, compact, bouton } = props;
  if (champ.type === 'date') {
    return (
      <ChampDate
        id={id}
        libelle={presentation.labelComplet}
        label={presentation.label}
        tooltip={presentation.tooltip}
        obligatoire={champ.obligatoire}
        valeur={texte(valeur)}
        onChange={onChange}
        erreurExterne={erreur}
      />
    );
  }
  return (
    <>
      <div className="dorven-label">
        <label htmlFor={id} className="dorven-label-texte" title={presentation.tooltip}>
          {/* A no-break space keeps the asterisk with the last word of its label. */}
          {champ.obligatoire ? `${presentation.label}\u00a0*` : presentation.label}
        </label>
        {!compact && <AideChamp texte={presentation.hint} />}
      </div>
      {bouton ? (
        <div className="dorven-champ-avec-bouton">
          <Controle {...props} />
          {bouton}
        </div>
      ) : (
        <Controle {...props} />
      )}
      {!compact && <div className="dorven-hint">{presentation.hint}</div>}
      {erreur && (
        <div id={`${id}-erreur`} className="dorven-field-error" role="alert">
          {erreur}
        </div>
      )}
    </>
  );
}
