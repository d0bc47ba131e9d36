// The internal A4 viewer: the on-screen sheet framed by its bars for orientation, zoom, paging, printing,
// saving and sharing. It pages the rows itself and never loads the PDF engine unless a PDF is shared.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import {
  orientationDe,
  PARAMETRES_PAGE,
  type DescriptionDocument,
  type Orientation,
} from '../../documents/modele';
import {
  bornerPage,
  lignesDePage,
  nombrePages,
  tailleCadre,
  zoomAjuste,
  zoomPas,
  zoomSuivant,
  type ModeAjustement,
} from '../../documents/visionneuse-calculs';
import { Icone } from '../commun/Icone';
import { FenetreModale } from '../commun/FenetreModale';
import { BarreZoomDocument } from './BarreZoomDocument';
import { FeuilleA4 } from './FeuilleA4';
import { ProgressionPdf } from './ProgressionPdf';

export interface ProprietesVisionneuse {
  readonly titre: string;
  readonly description: DescriptionDocument;
  readonly fiche: boolean;
  /** The module view's latest message, shown when the viewer has no status of its own. */
  readonly statutOperation: string;
  readonly onChangerOrientation: (orientation: Orientation) => void;
  readonly onImprimer: () => void;
  readonly onTelechargerPdf: () => Promise<void>;
  readonly onOuvrirExterne: () => Promise<void>;
  /** Given only when the viewer shows a single record: its WhatsApp summary. */
  readonly onPartager?: (() => void) | undefined;
  /** Shares a summary state of several records as a PDF file; answers the message to show. */
  readonly onPartagerPdf: () => Promise<string>;
  readonly onFermer: () => void;
  /** The progress of a PDF being produced, which replaces the status while it runs. */
  readonly progression?: string | null | undefined;
  readonly onAnnulerPdf?: (() => void) | undefined;
}

export function Visionneuse(p: ProprietesVisionneuse) {
  const { description, onFermer } = p;
  const orientation = orientationDe(description);
  const [page, setPage] = useState(0);
  const [zoom, setZoom] = useState(1);
  const [mode, setMode] = useState<ModeAjustement>('width');
  const [pleinEcran, setPleinEcran] = useState(false);
  const [statut, setStatut] = useState('');
  const [hauteurContenu, setHauteurContenu] = useState(PARAMETRES_PAGE[orientation].feuillePx.hauteur);
  const scene = useRef<HTMLDivElement>(null);
  const feuille = useRef<HTMLDivElement>(null);

  const total = nombrePages(description.lignes.length, orientation);
  const pageAffichee = bornerPage(page, total);
  const parPage = PARAMETRES_PAGE[orientation].lignesParPageEcran;

  // A new orientation or title starts again from the first page, fitted to the width.
  const [cle, setCle] = useState(`${orientation}|${p.titre}`);
  if (cle !== `${orientation}|${p.titre}`) {
    setCle(`${orientation}|${p.titre}`);
    setPage(0);
    setMode('width');
  }

  useLayoutEffect(() => {
    let image = 0;
    const ajuster = () => {
      cancelAnimationFrame(image);
      image = requestAnimationFrame(() => {
        const elementScene = scene.current;
        if (!elementScene) return;
        const styleScene = getComputedStyle(elementScene);
        const contenu = feuille.current?.firstElementChild as HTMLElement | null | undefined;
        const hauteur = contenu?.offsetHeight ?? PARAMETRES_PAGE[orientation].feuillePx.hauteur;
        setHauteurContenu(hauteur);
        const cible = zoomAjuste(mode, zoom, orientation, {
          largeurScene:
            elementScene.clientWidth -
            parseFloat(styleScene.paddingLeft) -
            parseFloat(styleScene.paddingRight),
          hauteurScene:
            elementScene.clientHeight -
            parseFloat(styleScene.paddingTop) -
            parseFloat(styleScene.paddingBottom),
          hauteurContenu: hauteur,
        });
        setZoom((actuel) => zoomSuivant(mode, actuel, cible));
      });
    };
    ajuster();
    const observateur = new ResizeObserver(ajuster);
    if (scene.current) observateur.observe(scene.current);
    window.addEventListener('resize', ajuster);
    return () => {
      cancelAnimationFrame(image);
      observateur.disconnect();
      window.removeEventListener('resize', ajuster);
    };
  }, [mode, zoom, orientation, pageAffichee, pleinEcran, description.lignes]);

  // Escape closes the viewer and goes no further.
  useEffect(() => {
    const touche = (evenement: KeyboardEvent) => {
      if (evenement.key !== 'Escape') return;
      evenement.preventDefault();
      evenement.stopImmediatePropagation();
      onFermer();
    };
    window.addEventListener('keydown', touche, true);
    return () => window.removeEventListener('keydown', touche, true);
  }, [onFermer]);

  const mot = PARAMETRES_PAGE[orientation].mot;
  const agir = async (texte: string, action: () => Promise<void> | void) => {
    setStatut(texte);
    try {
      await action();
    } finally {
      setStatut('');
    }
  };
  const partager = async () => {
    if (p.onPartager) return p.onPartager();
    setStatut('Préparation du partage PDF…');
    try {
      setStatut(await p.onPartagerPdf());
    } catch {
      setStatut('Partage PDF impossible.');
    }
  };

  const cadre = tailleCadre(zoom, orientation, hauteurContenu);
  const debut = pageAffichee * parPage;
  const texteStatut = statut || p.statutOperation;

  return (
    // Escape is handled above (it must go no further); the shell keeps Tab inside and returns the focus.
    <FenetreModale
      classeFond="dorven-doc-viewer-fond"
      classe={`dorven-doc-viewer-box${pleinEcran ? ' is-fs' : ''}`}
      libelle={`Visualiseur PDF A4 : ${p.titre}`}
      testId="visualiseur-a4-interne"
      donnees={{ 'data-pdf-source': 'a4-proportionnel' }}
    >
      <div className="dorven-doc-viewer-haut dorven-no-print" data-testid="barre-doc-superieure">
        <button
          type="button"
          className="dorven-btn"
          aria-label="Retour à l'écran précédent"
          data-testid="doc-btn-retour"
          onClick={onFermer}
        >
          <Icone nom="chevron-gauche" taille={18} />
          Retour
        </button>
        <div className="dorven-doc-viewer-titre">{p.titre}</div>
        <button
          type="button"
          className="dorven-btn"
          aria-label="Fermer le visualiseur documentaire"
          data-testid="fermer-apercu"
          onClick={onFermer}
        >
          Fermer
        </button>
      </div>
      <BarreZoomDocument
        orientation={orientation}
        zoom={zoom}
        mode={mode}
        pleinEcran={pleinEcran}
        page={pageAffichee}
        total={total}
        onOrientation={p.onChangerOrientation}
        onZoom={(sens) => {
          setMode('manual');
          setZoom((z) => zoomPas(z, sens));
        }}
        onMode={setMode}
        onPleinEcran={() => setPleinEcran((f) => !f)}
        onPage={setPage}
      />
      {/* Focusable so that the keyboard scrolls a zoomed sheet as the mouse does. */}
      <div
        className="dorven-doc-viewer-scene"
        ref={scene}
        role="region"
        aria-label="Document A4"
        tabIndex={0}
      >
        <div className="dorven-doc-viewer-cadre" style={{ width: cadre.largeur, height: cadre.hauteur }}>
          <div ref={feuille} className="dorven-doc-viewer-echelle" style={{ transform: `scale(${zoom})` }}>
            <FeuilleA4
              description={description}
              page={pageAffichee}
              total={total}
              debut={debut}
              lignes={lignesDePage(description.lignes, pageAffichee, orientation)}
              fiche={p.fiche}
            />
          </div>
        </div>
      </div>
      <div className="dorven-doc-viewer-bas dorven-no-print" data-testid="barre-doc-inferieure">
        {p.progression && p.onAnnulerPdf ? (
          <ProgressionPdf texte={p.progression} onAnnuler={p.onAnnulerPdf} />
        ) : (
          texteStatut && (
            <div className="dorven-doc-viewer-statut" role="status" aria-live="polite">
              {texteStatut}
            </div>
          )
        )}
        <div className="dorven-doc-viewer-actions">
          <button
            type="button"
            className="dorven-btn"
            data-testid="apercu-imprimer"
            onClick={() => void agir(`Ouverture de la boîte d'impression A4 ${mot}…`, p.onImprimer)}
          >
            <Icone nom="imprimer" taille={18} /> Imprimer
          </button>
          <button
            type="button"
            className="dorven-btn primaire"
            data-testid="apercu-telecharger-pdf"
            onClick={() => void agir(`Enregistrement du PDF A4 ${mot}…`, p.onTelechargerPdf)}
          >
            <Icone nom="exporter" taille={18} /> Enregistrer PDF
          </button>
          <button
            type="button"
            className="dorven-btn"
            data-testid="apercu-partager"
            onClick={() => void partager()}
          >
            <Icone nom="partage" taille={18} /> Partager
          </button>
          <button
            type="button"
            className="dorven-btn"
            title="Ouvrir dans une application PDF externe (facultatif)"
            data-testid="apercu-ouvrir-externe"
            onClick={() => void p.onOuvrirExterne()}
          >
            Externe
          </button>
        </div>
      </div>
    </FenetreModale>
  );
}
