import { useState } from 'react';
import { moduleParTable } from '../../definition';
import type { Conflit } from '../../team/paquet-sync';
import { Icone } from '../commun/Icone';
import { FenetreModale } from '../commun/FenetreModale';
import { lignesConflit, versionAffichee } from './lignes-conflit';

interface Props {
  readonly conflits: readonly Conflit[];
  /** Applies the choice to the first conflict; the caller removes it once applied. */
  onChoisir(conflit: Conflit, choix: 'local' | 'distant'): Promise<void>;
  /** Closes the dialog; the conflicts stay pending. */
  onReporter(): void;
}

/** The first pending conflict, its two versions field by field, and the choice between them. */
export function DialogueConflits({ conflits, onChoisir, onReporter }: Props) {
  const [enCours, setEnCours] = useState(false);
  const conflit = conflits[0];
  if (!conflit) return null;
  const n = conflits.length;
  const module = moduleParTable(conflit.table);

  async function choisir(choix: 'local' | 'distant') {
    if (!conflit) return;
    setEnCours(true);
    try {
      await onChoisir(conflit, choix);
    } finally {
      setEnCours(false);
    }
  }

  return (
    // Escape postpones, as "Reporter" does: nothing is chosen by a key press.
    <FenetreModale
      classe="dorven-modal dorven-conflits"
      libelle="Résolution de conflit de synchronisation"
      testId="modal-conflits-sync"
      onEchap={onReporter}
    >
      <div className="dorven-conflits-entete">
        <div>
          <h2 className="dorven-modal-title">
            Conflit de synchronisation ({n} {n > 1 ? 'restants' : 'restant'})
          </h2>
          <p className="dorven-conflits-fiche">
            Module : {module?.nom ?? conflit.table} · Fiche {conflit.id.slice(0, 12)} ·{' '}
            <span className="dorven-badge orange">
              {conflit.source === 'wifi' ? 'Conflit Wi-Fi (HTTP 409)' : 'Conflit paquet local (.json)'}
            </span>
          </p>
        </div>
        <button type="button" className="dorven-btn" onClick={onReporter} data-testid="conflit-reporter">
          <Icone nom="fermer" /> Reporter
        </button>
      </div>
      <p>
        Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous et
        choisissez la version à conserver : aucune donnée n'est écrasée silencieusement.
      </p>
      <div className="dorven-table-wrap">
        <table className="dorven-table">
          <thead>
            <tr>
              <th>Champ</th>
              <th>Ma version locale (v{versionAffichee(conflit.local.version_enregistrement)})</th>
              <th>Version distante / Maître (v{versionAffichee(conflit.distant.version_enregistrement)})</th>
            </tr>
          </thead>
          <tbody>
            {lignesConflit(conflit).map((l) => (
              <tr key={l.cle} className={l.differe ? 'dorven-conflit-differe' : undefined}>
                <td>{l.libelle}</td>
                <td>{l.local}</td>
                <td>{l.distant}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div className="dorven-modal-actions">
        <button
          type="button"
          className="dorven-btn"
          disabled={enCours}
          data-testid="conflit-prendre-distant"
          onClick={() => void choisir('distant')}
        >
          <Icone nom="importer" /> Prendre la version distante
        </button>
        <button
          type="button"
          className="dorven-btn primaire"
          disabled={enCours}
          data-testid="conflit-garder-local"
          onClick={() => void choisir('local')}
        >
          <Icone nom="check" /> Garder ma version locale
        </button>
      </div>
    </FenetreModale>
  );
}
