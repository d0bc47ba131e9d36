import { messageRefus, type ChangementRefuse } from '../../team/collaborateur/etat-collaborateur';
import { champsFiche } from '../conflits/lignes-conflit';

interface Props {
  readonly refusees: readonly ChangementRefuse[];
  onFermer(): void;
}

/**
 * Under the banner: the queued changes the owner's device refused, why, and what they held, so the work done
 * offline can be copied back before the message is closed.
 */
export function RefusCollaborateur({ refusees, onFermer }: Props) {
  if (refusees.length === 0) return null;
  const ecrites = refusees.filter((r) => r.operation.record !== undefined);
  return (
    <div className="dorven-conflits-rappel dorven-refus-wifi">
      <div>
        <span role="alert" data-testid="message-refus-wifi">
          {messageRefus(refusees)}
        </span>
        {ecrites.length > 0 && (
          <details data-testid="contenu-refus-wifi">
            <summary>Voir le contenu refusé</summary>
            {ecrites.map(({ operation, libelle }) => (
              <section key={operation.op_uuid}>
                <p className="dorven-refus-wifi-fiche">{libelle}</p>
                <dl>
                  {champsFiche(operation.table, operation.record ?? {}).map((c) => (
                    <div key={c.cle}>
                      <dt>{c.libelle}</dt>
                      <dd>{c.valeur}</dd>
                    </div>
                  ))}
                </dl>
              </section>
            ))}
          </details>
        )}
      </div>
      <button type="button" className="dorven-btn" data-testid="fermer-refus-wifi" onClick={onFermer}>
        Fermer
      </button>
    </div>
  );
}
