// Printing through a hidden frame that holds the print page; the main window is printed when the frame
// cannot be used (the page's print rules then hide the application's bars).
import { htmlImpression } from './html-impression';
import { orientationDe, type DescriptionDocument, type Orientation } from './modele';

export interface ResultatImpression {
  readonly ok: boolean;
  readonly message: string;
}

export const STYLE_CADRE_IMPRESSION =
  'position:fixed;right:0;bottom:0;width:0;height:0;border:0;visibility:hidden';
const DELAI_IMPRESSION_MS = 180;
const DELAI_RETRAIT_MS = 3000;

function imprimerFenetre(): ResultatImpression {
  window.print();
  return { ok: true, message: "Fenêtre d'impression ouverte." };
}

export function imprimerHtml(html: string, _titre: string, _orientation: Orientation): ResultatImpression {
  let cadre: HTMLIFrameElement | undefined;
  try {
    cadre = document.createElement('iframe');
    cadre.setAttribute('style', STYLE_CADRE_IMPRESSION);
    cadre.setAttribute('aria-hidden', 'true');
    document.body.appendChild(cadre);
    const doc = cadre.contentDocument;
    if (!doc) {
      cadre.remove();
      return imprimerFenetre();
    }
    doc.open();
    doc.write(html);
    doc.close();
  } catch {
    cadre?.remove();
    return imprimerFenetre();
  }
  const fenetreCadre = cadre;
  window.setTimeout(() => {
    try {
      fenetreCadre.contentWindow?.focus();
      fenetreCadre.contentWindow?.print();
    } catch {
      window.print();
    }
    window.setTimeout(() => fenetreCadre.remove(), DELAI_RETRAIT_MS);
  }, DELAI_IMPRESSION_MS);
  return { ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." };
}

export function imprimerDocument(description: DescriptionDocument): ResultatImpression {
  return imprimerHtml(htmlImpression(description), description.titre, orientationDe(description));
}
