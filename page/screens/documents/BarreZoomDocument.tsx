// The viewer's middle bar: orientation radios, zoom and fit buttons, full screen and paging.
import { PARAMETRES_PAGE, type Orientation } from '../../documents/modele';
import { pourcentage, type ModeAjustement } from '../../documents/visionneuse-calculs';

interface Props {
  readonly orientation: Orientation;
  readonly zoom: number;
  readonly mode: ModeAjustement;
  readonly pleinEcran: boolean;
  /** From 0. */
  readonly page: number;
  readonly total: number;
  readonly onOrientation: (orientation: Orientation) => void;
  readonly onZoom: (sens: 1 | -1) => void;
  readonly onMode: (mode: ModeAjustement) => void;
  readonly onPleinEcran: () => void;
  readonly onPage: (page: number) => void;
}

export function BarreZoomDocument(p: Props) {
  return (
    <div className="dorven-doc-viewer-zoom dorven-no-print" data-testid="barre-doc-zoom">
      <div role="radiogroup" aria-label="Orientation A4" className="dorven-doc-viewer-groupe">
        {(['portrait', 'landscape'] as const).map((o) => (
          <label key={o} className={`dorven-btn${p.orientation === o ? ' primaire' : ''}`}>
            <input
              type="radio"
              name="orientation-apercu"
              checked={p.orientation === o}
              data-testid={`orientation-apercu-${o}`}
              onChange={() => p.onOrientation(o)}
            />
            {PARAMETRES_PAGE[o].mot}
          </label>
        ))}
      </div>
      <div className="dorven-doc-viewer-groupe">
        <button
          type="button"
          className="dorven-btn"
          aria-label="Zoom arrière"
          data-testid="doc-zoom-moins"
          onClick={() => p.onZoom(-1)}
        >
          −
        </button>
        <span className="dorven-doc-viewer-pct" data-testid="doc-zoom-pct">
          {pourcentage(p.zoom)}
        </span>
        <button
          type="button"
          className="dorven-btn"
          aria-label="Zoom avant"
          data-testid="doc-zoom-plus"
          onClick={() => p.onZoom(1)}
        >
          +
        </button>
      </div>
      {/* Apart from the zoom steps, so a phone's row can hold the orientation and the zoom side by side. */}
      <div className="dorven-doc-viewer-groupe">
        <button
          type="button"
          className={`dorven-btn${p.mode === 'width' ? ' primaire' : ''}`}
          title="Ajuster à la largeur"
          data-testid="doc-zoom-fit"
          onClick={() => p.onMode('width')}
        >
          Largeur
        </button>
        <button
          type="button"
          className={`dorven-btn${p.mode === 'page' ? ' primaire' : ''}`}
          title="Ajuster à la page entière"
          data-testid="doc-zoom-page"
          onClick={() => p.onMode('page')}
        >
          Page
        </button>
        <button
          type="button"
          className="dorven-btn"
          data-testid="doc-plein-ecran"
          aria-pressed={p.pleinEcran}
          onClick={p.onPleinEcran}
        >
          {p.pleinEcran ? 'Réduire' : 'Plein écran'}
        </button>
      </div>
      <div className="dorven-doc-viewer-groupe">
        <button
          type="button"
          className="dorven-btn"
          data-testid="doc-page-prec"
          disabled={p.page === 0}
          onClick={() => p.onPage(p.page - 1)}
        >
          Préc.
        </button>
        <span className="dorven-doc-viewer-pct" data-testid="doc-page-ind">
          Page {p.page + 1} / {p.total}
        </span>
        <button
          type="button"
          className="dorven-btn"
          data-testid="doc-page-suiv"
          disabled={p.page >= p.total - 1}
          onClick={() => p.onPage(p.page + 1)}
        >
          Suiv.
        </button>
      </div>
    </div>
  );
}
