// Rendering one description to a PDF with its progress, in whichever thread runs it: the PDF worker, or the
// main thread when no worker can run. The library lays the table out row by row, then writes the pages; both
// stages report where they are.
import { construireDemande, type DemandeDocument } from './construire-document';
import { definitionPdf, type DefinitionPdf, type NoeudPdf } from './definition-pdf';
import type { DescriptionDocument } from './modele';
import type { MoteurPdf } from './moteur-pdf';

/**
 * What a PDF is made from: a description already built (a blank form, a viewer's document), or a module's
 * request, built by the thread that renders it.
 */
export type SourcePdf = { readonly description: DescriptionDocument } | { readonly demande: DemandeDocument };

export function descriptionDe(source: SourcePdf): DescriptionDocument {
  return 'description' in source ? source.description : construireDemande(source.demande);
}

export type EtapePdf =
  | { readonly etape: 'chargement' }
  | { readonly etape: 'mise-en-page'; readonly ligne: number; readonly lignes: number }
  | { readonly etape: 'pages'; readonly page: number; readonly pages: number };

/** The progress as the user reads it. */
export function texteEtape(etape: EtapePdf): string {
  switch (etape.etape) {
    case 'chargement':
      return 'Génération du PDF : chargement du moteur…';
    case 'mise-en-page':
      return `Génération du PDF : mise en page, ligne ${etape.ligne} sur ${etape.lignes}…`;
    case 'pages':
      return `Génération du PDF : page ${etape.page} sur ${etape.pages}…`;
  }
}

// Often enough for the text to move, seldom enough not to flood the page with messages.
const INTERVALLE_SUIVI_MS = 120;

interface LayoutTableau {
  hLineWidth: (i: number, noeud: unknown) => number;
}

/**
 * The definition, with the table's line callback also reporting the rows laid out, and the footer noting
 * the page count (the library asks for every footer once the layout is done, before writing any page).
 */
function definitionSuivie(
  description: DescriptionDocument,
  police: string,
  ligneFaite: (ligne: number) => void,
  pagesConnues: (pages: number) => void,
): DefinitionPdf {
  const definition = definitionPdf(description, police);
  const content = definition.content.map((noeud): NoeudPdf => {
    const layout = noeud['layout'] as LayoutTableau | undefined;
    if (!noeud['table'] || !layout) return noeud;
    return {
      ...noeud,
      layout: {
        ...layout,
        hLineWidth: (i: number, n: unknown) => {
          ligneFaite(i);
          return layout.hLineWidth(i, n);
        },
      },
    };
  });
  return {
    ...definition,
    content,
    footer: (page, total) => {
      pagesConnues(total);
      return definition.footer(page, total);
    },
  };
}

export async function rendreAvecSuivi(
  description: DescriptionDocument,
  moteur: MoteurPdf,
  suivre: (etape: EtapePdf) => void,
  maintenant: () => number = () => performance.now(),
): Promise<string> {
  const lignes = description.lignes.length + (description.ligneTotaux?.length ? 1 : 0);
  let dernier = -Infinity;
  const signaler = (etape: EtapePdf, toujours = false) => {
    const t = maintenant();
    if (!toujours && t - dernier < INTERVALLE_SUIVI_MS) return;
    dernier = t;
    suivre(etape);
  };
  let faites = 0;
  let pages = 1;
  const definition = definitionSuivie(
    description,
    moteur.police,
    (i) => {
      // The line under row i is drawn once row i is placed; the header row is line 1.
      if (i - 1 <= faites) return;
      faites = Math.min(lignes, i - 1);
      signaler({ etape: 'mise-en-page', ligne: faites, lignes });
    },
    (total) => {
      pages = total;
    },
  );
  // The library measures every cell before it places the first row.
  signaler({ etape: 'mise-en-page', ligne: 0, lignes }, true);
  return moteur.rendre(definition, (part) => {
    const page = Math.min(pages, Math.max(1, Math.ceil(part * pages)));
    signaler({ etape: 'pages', page, pages }, part >= 1);
  });
}
