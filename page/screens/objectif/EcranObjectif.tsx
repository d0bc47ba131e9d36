// The "Objectif Bac" screen: where the student stands, what is still needed, how each subject is going, and
// the revision plan and exams for a phone calendar. It only reads; every role may see it.
import { useMemo, useState } from 'react';
import { compteARebours } from './compte-a-rebours-texte';
import { bilanObjectif } from '../../objectif/moyennes';
import { REGISTRE_EPREUVES, REGISTRE_REVISIONS } from '../../objectif/registres';
import { Icone } from '../commun/Icone';
import { CarteMoyenne } from './CarteMoyenne';
import { CourbeMatiere } from './CourbeMatiere';
import { exporterCalendrier } from './exporter-calendrier';
import { NotesNecessaires } from './NotesNecessaires';
import { ProchainDevoir } from './ProchainDevoir';
import { TableauMatieres } from './TableauMatieres';
import { useTablesObjectif, type TablesRecues } from './use-tables-objectif';

interface Props {
  /** Collaborator mode: the tables received from the owner's device. */
  readonly tablesExternes?: TablesRecues;
}

const EXPORTS = [
  { module: REGISTRE_REVISIONS, libelle: 'Révisions — Calendrier (.ics)' },
  { module: REGISTRE_EPREUVES, libelle: 'Épreuves — Calendrier (.ics)' },
] as const;

export function EcranObjectif({ tablesExternes }: Props) {
  const { tables, echec } = useTablesObjectif(tablesExternes);
  const bilan = useMemo(() => (tables ? bilanObjectif(tables) : null), [tables]);
  const rebours = useMemo(() => (tables ? compteARebours(tables, new Date()) : ''), [tables]);
  const [message, setMessage] = useState('');

  async function exporter(moduleId: string, table: string) {
    const resultat = await exporterCalendrier(moduleId, tables?.[table] ?? []);
    setMessage(resultat.message);
  }

  return (
    <section className="dorven-objectif" data-testid="ecran-objectif" aria-labelledby="objectif-titre">
      <header className="dorven-objectif-entete">
        <div>
          <h2 id="objectif-titre">Objectif Bac</h2>
          <p className="dorven-objectif-sous-titre">
            Moyenne prévue, notes à viser et progression, d&apos;après vos annales et bacs blancs.
          </p>
        </div>
        <div className="dorven-objectif-outils">
          {EXPORTS.map(({ module, libelle }) => (
            <button
              key={module.id}
              type="button"
              className="dorven-btn"
              disabled={!tables}
              onClick={() => void exporter(module.id, module.table)}
            >
              <Icone nom="calendrier" />
              {libelle}
            </button>
          ))}
        </div>
      </header>
      {(message !== '' || echec) && (
        <div className="dorven-info" role="status">
          <span>{message || 'Impossible de lire les registres.'}</span>
          {message !== '' && (
            <button type="button" className="dorven-btn" onClick={() => setMessage('')}>
              Fermer
            </button>
          )}
        </div>
      )}
      {!bilan ? (
        <div className="dorven-card">Chargement des données locales...</div>
      ) : (
        <>
          <CarteMoyenne bilan={bilan} />
          {rebours !== '' && (
            <p className="dorven-compte-a-rebours" data-testid="objectif-compte-a-rebours">
              <Icone nom="horloge" />
              <span>{rebours}</span>
            </p>
          )}
          {bilan.aCorriger.length > 0 && (
            <section className="dorven-card dorven-objectif-corriger" aria-labelledby="objectif-corriger">
              <h3 id="objectif-corriger">À corriger ({bilan.aCorriger.length})</h3>
              <p>
                Ces fiches sont laissées de côté dans les calculs tant qu&apos;elles ne sont pas corrigées.
              </p>
              <ul data-testid="objectif-a-corriger">
                {bilan.aCorriger.map((c, i) => (
                  <li key={`${c.reference}-${i}`}>
                    <strong>
                      {c.registre} · {c.reference}
                    </strong>{' '}
                    — {c.motif}
                  </li>
                ))}
              </ul>
            </section>
          )}
          <h3 className="dorven-objectif-section">Moyennes par matière</h3>
          {bilan.matieres.length > 0 ? (
            <TableauMatieres matieres={bilan.matieres} />
          ) : (
            <p className="dorven-objectif-vide">Aucune matière au programme pour l&apos;instant.</p>
          )}
          <h3 className="dorven-objectif-section">Notes nécessaires</h3>
          <NotesNecessaires bilan={bilan} />
          {bilan.matieres.length > 0 && (
            <>
              <h3 className="dorven-objectif-section">Au prochain devoir</h3>
              <ProchainDevoir matieres={bilan.matieres} />
            </>
          )}
          {bilan.matieres.length > 0 && (
            <>
              <h3 className="dorven-objectif-section">Progression par matière</h3>
              <div className="dorven-objectif-courbes">
                {bilan.matieres.map((m) => (
                  <CourbeMatiere key={m.code} matiere={m} />
                ))}
              </div>
            </>
          )}
        </>
      )}
    </section>
  );
}
