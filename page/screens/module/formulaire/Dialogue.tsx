import { useEffect, useId, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useModaliteClavier } from '../../commun/use-modalite-clavier';

interface Props {
  titre: string;
  children: ReactNode;
  /** When given, a "Fermer" button beside the title. */
  onFermer?(): void;
  /** What Escape does; the "Fermer" action when not given. */
  onEchap?(): void;
  role?: 'dialog' | 'alertdialog';
}

/** A modal sheet above everything, labelled by its title; it takes the focus when it opens. */
export function Dialogue({ titre, children, onFermer, onEchap, role = 'dialog' }: Props) {
  const idTitre = useId();
  const feuille = useRef<HTMLDivElement>(null);
  useModaliteClavier(feuille, onEchap ?? onFermer);
  useEffect(() => {
    feuille.current?.focus();
  }, []);
  return createPortal(
    <div className="dorven-modal-backdrop">
      <div
        ref={feuille}
        className="dorven-modal"
        role={role}
        aria-modal="true"
        aria-labelledby={idTitre}
        tabIndex={-1}
      >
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
      </div>
    </div>,
    document.body,
  );
}
