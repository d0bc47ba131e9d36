import { useId, type ReactNode } from 'react';
import { FenetreModale } from '../../commun/FenetreModale';

interface Props {
  titre: string;
  children: ReactNode;
  /** When given, a "Fermer" button beside the title. */
  onFermer?(): void;
  /** What Escape does; the "Fermer" action when not given. */
  onEchap?(): void;
  role?: 'dialog' | 'alertdialog';
}

/** A module dialog (deletion, quick creation, unsaved changes): the modal shell with a title bar. */
export function Dialogue({ titre, children, onFermer, onEchap, role = 'dialog' }: Props) {
  const idTitre = useId();
  return (
    <FenetreModale titreId={idTitre} role={role} onEchap={onEchap ?? onFermer}>
      <div className="dorven-dialogue-entete">
        <h2 id={idTitre} className="dorven-modal-title">
          {titre}
        </h2>
        {onFermer && (
          <button type="button" className="dorven-btn" onClick={onFermer}>
            Fermer
          </button>
        )}
      </div>
      {children}
    </FenetreModale>
  );
}
