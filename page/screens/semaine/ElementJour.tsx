import { couleurBadge } from '../../engine/badge-statut';
import type { ElementSemaine } from '../../semaine/elements-semaine';
import { afficherMinutes } from '../../semaine/minutes-semaine';
import { afficherHeure } from '../../semaine/rappels';
import type { ActionSeance } from '../../semaine/actions-seance';

const GENRES = {
  seance: 'Séance de révision',
  composition: 'Annale / bac blanc',
  epreuve: 'Épreuve / convocation',
} as const;

interface Props {
  readonly element: ElementSemaine;
  /** The account may write: the late session's actions are offered. */
  readonly actions: boolean;
  readonly occupe: boolean;
  onAction(action: ActionSeance): void;
}

/** One item of a day: its time, subject, what it is, its status, and the actions of a late session. */
export function ElementJour({ element, actions, occupe, onAction }: Props) {
  const heure = element.debut === undefined ? 'Journée' : afficherHeure(element.debut);
  const nom = element.matiere || element.reference;
  return (
    <li
      className={`dorven-semaine-element genre-${element.genre}${element.enRetard ? ' en-retard' : ''}`}
      data-testid={`semaine-element-${element.reference || element.id}`}
    >
      <span className="dorven-semaine-heure">{heure}</span>
      <div className="dorven-semaine-corps">
        <p className="dorven-semaine-ligne">
          <strong>{nom}</strong>
          {element.genre !== 'seance' && <span className="dorven-chip">{GENRES[element.genre]}</span>}
          {element.genre === 'seance' && <span className="dorven-sr-only">{GENRES.seance}</span>}
        </p>
        {element.titre !== '' && <p className="dorven-semaine-titre">{element.titre}</p>}
        {(element.detail !== '' || element.duree !== undefined) && (
          <p className="dorven-semaine-details">
            {element.detail}
            {element.detail !== '' && element.duree !== undefined && ' · '}
            {element.duree !== undefined && (
              <span className="dorven-semaine-duree">{afficherMinutes(element.duree)}</span>
            )}
          </p>
        )}
        <p className="dorven-semaine-badges">
          {element.statut !== '' && (
            <span className={`dorven-badge ${couleurBadge(element.statut)}`}>{element.statut}</span>
          )}
          {element.enRetard && <span className="dorven-badge rouge">En retard</span>}
        </p>
        {element.enRetard && actions && (
          <div className="dorven-semaine-actions">
            <button
              type="button"
              className="dorven-btn primaire"
              disabled={occupe}
              aria-label={`Fait : ${nom}, ${heure}`}
              onClick={() => onAction('fait')}
            >
              Fait
            </button>
            <button
              type="button"
              className="dorven-btn"
              disabled={occupe}
              aria-label={`Reporter à demain : ${nom}, ${heure}`}
              onClick={() => onAction('reporter')}
            >
              Reporter à demain
            </button>
          </div>
        )}
      </div>
    </li>
  );
}
