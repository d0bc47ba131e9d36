// The progress of a PDF being produced, with the button that stops it. Shown in the viewer's status line, or
// alone at the bottom of the module view when the viewer is closed.
interface Props {
  readonly texte: string;
  readonly onAnnuler: () => void;
  /** Alone over the module view rather than inside the viewer's status line. */
  readonly flottante?: boolean;
}

export function ProgressionPdf({ texte, onAnnuler, flottante = false }: Props) {
  return (
    <div
      className={`dorven-doc-progression${flottante ? ' flottante dorven-no-print' : ''}`}
      role="status"
      aria-live="polite"
      data-testid="doc-pdf-progression"
    >
      <span>{texte}</span>
      <button type="button" className="dorven-btn" data-testid="doc-pdf-annuler" onClick={onAnnuler}>
        Annuler
      </button>
    </div>
  );
}
