// The dashboard's "Cette semaine" card: what today holds and how many sessions are late, and the way into
// "Ma semaine".
import { useMemo } from 'react';
import type { Enregistrement } from '../../engine/types';
import { cleJour, jourLocal } from '../../objectif/dates-jour';
import { elementsEntre, seancesEnRetard } from '../../semaine/elements-semaine';
import { afficherHeure } from '../../semaine/rappels';
import { Icone } from '../commun/Icone';
import { useTablesSemaine } from './use-tables-semaine';

interface Props {
  /** Changes whenever the records may have changed (the shell's record counts). */
  readonly actualisation: unknown;
  readonly tablesExternes?: Readonly<Record<string, readonly Enregistrement[]>>;
  onOuvrir(): void;
}

export function CarteSemaine({ actualisation, tablesExternes, onOuvrir }: Props) {
  const { tables } = useTablesSemaine(false, tablesExternes, undefined, actualisation);
  const cle = cleJour(jourLocal(new Date()));
  const resume = useMemo(() => {
    if (!tables) return null;
    const jour = jourLocal(new Date());
    return {
      elements: elementsEntre(tables, jour, jour, jour).get(cleJour(jour)) ?? [],
      retards: seancesEnRetard(tables, jour),
    };
    // The day is read again when its key changes, not at every render.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [tables, cle]);

  return (
    <section
      className="dorven-card dorven-semaine-carte"
      aria-labelledby="carte-semaine-titre"
      data-testid="carte-semaine"
    >
      <div className="dorven-semaine-carte-entete">
        <h3 id="carte-semaine-titre">
          <Icone nom="horloge" />
          Cette semaine
        </h3>
        {resume && resume.retards > 0 && (
          <span className="dorven-badge rouge" data-testid="carte-semaine-retards">
            {resume.retards > 1 ? `${resume.retards} séances en retard` : '1 séance en retard'}
          </span>
        )}
      </div>
      {!resume ? (
        <p className="dorven-objectif-vide">…</p>
      ) : resume.elements.length === 0 ? (
        <p className="dorven-objectif-vide">Rien de prévu aujourd&apos;hui.</p>
      ) : (
        <ul aria-label="Aujourd'hui" data-testid="carte-semaine-aujourdhui">
          {resume.elements.map((e) => (
            <li key={`${e.table}-${e.id}`}>
              <span className="dorven-semaine-heure">
                {e.debut === undefined ? 'Journée' : afficherHeure(e.debut)}
              </span>
              <span>
                <strong>{e.matiere || e.reference}</strong>
                {e.titre !== '' && ` — ${e.titre}`}
              </span>
            </li>
          ))}
        </ul>
      )}
      <button type="button" className="dorven-btn" data-testid="accueil-semaine" onClick={onOuvrir}>
        Ouvrir Ma semaine
        <Icone nom="chevron-droite" />
      </button>
    </section>
  );
}
