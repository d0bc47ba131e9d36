// The table's columns as the PDF lays them out: the share of the width each one takes (the given widths, or
// equal shares), the cell font size and padding, and about how many characters fit on one line of each. The
// print page and the on-screen sheet take the same shares and the same break opportunities.
import type { Densite } from '../engine/alignement-table';
import { estInsecable, texteCoupable } from './coupures';
import {
  densiteDe,
  largeursValides,
  orientationDe,
  PARAMETRES_PAGE,
  type DescriptionDocument,
} from './modele';

export const REMPLISSAGE_PDF: Readonly<Record<Densite, { h: number; v: number }>> = {
  compact: { h: 3.5, v: 3 },
  normal: { h: 5, v: 4.8 },
  confort: { h: 7.5, v: 7.2 },
};

// Average advance of a character of Roboto, in ems, taken on the wide side (capitals, digits, "@") so that
// a word the estimate lets through seldom overflows; one that does is still broken by the PDF library.
const CHASSE_MOYENNE_EM = 0.6;

export function taillePoliceTableau(description: DescriptionDocument): number {
  const n = Math.max(1, description.entetes.length);
  if (orientationDe(description) === 'landscape') return n >= 8 ? 8 : 8.5;
  return n >= 6 ? 8.2 : 9;
}

/** Left and right padding of a PDF cell. */
export function remplissageHorizontalPdf(description: DescriptionDocument): number {
  const h = REMPLISSAGE_PDF[densiteDe(description)].h;
  return orientationDe(description) === 'landscape' ? h : Math.max(3.5, h - 0.5);
}

/** Percent of the table's width per column: the given widths when they fit the headers, else equal shares. */
export function partsColonnes(description: DescriptionDocument): number[] {
  const n = description.entetes.length;
  const donnees = largeursValides(description)?.map((l) => parseFloat(l));
  if (donnees && donnees.every((p) => Number.isFinite(p) && p > 0)) return donnees;
  return Array.from({ length: n }, () => 100 / Math.max(1, n));
}

/** The widths as CSS and pdfmake both read them ("16.6667%"). */
export function largeursPourcent(description: DescriptionDocument): string[] {
  return partsColonnes(description).map((p) => `${Number(p.toFixed(4))}%`);
}

/** About how many characters fit on one line of each column of the PDF. */
export function capacitesColonnes(description: DescriptionDocument): number[] {
  const largeur = PARAMETRES_PAGE[orientationDe(description)].largeurUtilePt;
  const remplissage = 2 * remplissageHorizontalPdf(description);
  const chasse = CHASSE_MOYENNE_EM * taillePoliceTableau(description);
  return partsColonnes(description).map((p) =>
    Math.max(3, Math.floor(((p / 100) * largeur - remplissage) / chasse)),
  );
}

export interface CelluleCoupee {
  readonly texte: string;
  /** A date, an amount, a mark or "TOTAL (n)": drawn on one line whatever happens. */
  readonly insecable: boolean;
}

/** One cell's text with its break opportunities, for a column of the given capacity. */
export function celluleCoupee(texte: string, capacite: number): CelluleCoupee {
  return estInsecable(texte)
    ? { texte, insecable: true }
    : { texte: texteCoupable(texte, capacite), insecable: false };
}
