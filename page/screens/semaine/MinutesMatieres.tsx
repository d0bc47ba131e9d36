import type { MinutesSemaine } from '../../semaine/minutes-semaine';
import { afficherMinutes } from '../../semaine/minutes-semaine';

// A no-break space keeps the sign with its figure, as French typography wants.
const pourcent = (part: number) => `${Math.round(part * 100)}\u00a0%`;

/** Planned and done revision time per subject, with the share the coefficients would give each. */
export function MinutesMatieres({ minutes }: { minutes: MinutesSemaine }) {
  if (minutes.matieres.length === 0) {
    return <p className="dorven-objectif-vide">Aucune séance de révision cette semaine.</p>;
  }
  return (
    <div className="dorven-card dorven-semaine-minutes" data-testid="semaine-minutes">
      <p className="dorven-semaine-total">
        <strong>
          {afficherMinutes(minutes.faites)} faites sur {afficherMinutes(minutes.prevues)} prévues
        </strong>
        {minutes.avancementPondere !== undefined && (
          <span> · avancement pondéré par coefficient : {pourcent(minutes.avancementPondere)}</span>
        )}
      </p>
      <ul>
        {minutes.matieres.map((m) => (
          <li key={m.code || m.nom}>
            <div className="dorven-semaine-minutes-entete">
              <span className="dorven-semaine-minutes-nom">
                {m.nom}
                {m.coefficient !== undefined && <small> (coef. {m.coefficient})</small>}
              </span>
              <span>
                {afficherMinutes(m.faites)} / {afficherMinutes(m.prevues)}
              </span>
            </div>
            <progress
              max={Math.max(m.prevues, 1)}
              value={m.faites}
              aria-label={`${m.nom} : ${afficherMinutes(m.faites)} faites sur ${afficherMinutes(m.prevues)} prévues`}
            />
            <p className="dorven-semaine-minutes-parts">
              {pourcent(m.partPrevue)} du temps prévu · {pourcent(m.partCoefficient)} des coefficients
            </p>
          </li>
        ))}
      </ul>
    </div>
  );
}
