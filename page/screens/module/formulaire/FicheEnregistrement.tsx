import { useId, type ReactNode } from 'react';
import type { DefinitionModule } from '../../../definition';
import { couleurBadge } from '../../../engine/badge-statut';
import type { DroitsRole } from '../../../engine/droits';
import { elementsFiche, titreFiche } from '../../../engine/fiche-enregistrement';
import type { Enregistrement } from '../../../engine/types';

interface Props {
  config: DefinitionModule;
  enregistrement: Enregistrement;
  devise: string;
  droits: DroitsRole;
  onSupprimer(): void;
  onModifier(): void;
  /** The document buttons (WhatsApp, orientation, preview, print, PDF). */
  documents?: ReactNode;
}

function Badge({ statut }: { statut: string }) {
  const couleur = couleurBadge(statut);
  return <span className={couleur === 'bleu' ? 'dorven-badge' : `dorven-badge ${couleur}`}>{statut}</span>;
}

/** The record sheet: every field of the definition with its presented label, and the record's actions. */
export function FicheEnregistrement({
  config,
  enregistrement,
  devise,
  droits,
  onSupprimer,
  onModifier,
  documents,
}: Props) {
  const idTitre = useId();
  const champStatut = config.champs.find((c) => c.type === 'statut');
  const statut = champStatut ? enregistrement[champStatut.cle] : undefined;
  const elements = elementsFiche(config, enregistrement, devise);
  return (
    <article className="dorven-card dorven-fiche" aria-labelledby={idTitre}>
      <header className="dorven-fiche-entete">
        <h2 id={idTitre} className="dorven-modal-title">
          {titreFiche(config, enregistrement)}
        </h2>
        <div className="dorven-fiche-version">
          Version {String(enregistrement.version_enregistrement ?? 1)}
        </div>
        {statut !== undefined && statut !== null && statut !== '' && <Badge statut={String(statut)} />}
      </header>
      <dl className="dorven-fiche-grille">
        {elements.map((element) => (
          <div
            key={element.cle}
            className={element.pleineLargeur ? 'dorven-fiche-item pleine' : 'dorven-fiche-item'}
            data-cle={element.cle}
          >
            <dt>{element.terme}</dt>
            <dd>{element.estStatut ? <Badge statut={element.valeur} /> : element.valeur}</dd>
          </div>
        ))}
      </dl>
      <div className="dorven-modal-actions dorven-fiche-actions">
        {droits.peutSupprimer && (
          <button type="button" className="dorven-btn destructif" onClick={onSupprimer}>
            Supprimer
          </button>
        )}
        {droits.peutEcrire && (
          <button type="button" className="dorven-btn primaire" onClick={onModifier}>
            Modifier
          </button>
        )}
        {documents}
      </div>
    </article>
  );
}
