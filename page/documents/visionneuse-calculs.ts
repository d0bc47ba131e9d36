// The viewer's paging and fit rules, as plain arithmetic the component calls on every display frame.
import { PARAMETRES_PAGE, type Orientation } from './modele';

export type ModeAjustement = 'width' | 'page' | 'manual';

export const ZOOM_MIN = 0.2;
export const ZOOM_MAX = 2;
export const PAS_ZOOM = 0.12;

export function nombrePages(lignes: number, orientation: Orientation): number {
  return Math.max(1, Math.ceil(lignes / PARAMETRES_PAGE[orientation].lignesParPageEcran));
}

export function bornerPage(page: number, total: number): number {
  return Math.min(Math.max(0, page), Math.max(0, total - 1));
}

/** The rows of one page of the sheet. */
export function lignesDePage<T>(lignes: readonly T[], page: number, orientation: Orientation): T[] {
  const parPage = PARAMETRES_PAGE[orientation].lignesParPageEcran;
  const debut = bornerPage(page, nombrePages(lignes.length, orientation)) * parPage;
  return lignes.slice(debut, debut + parPage);
}

function arrondir(valeur: number, decimales: number): number {
  const facteur = 10 ** decimales;
  return Math.round(valeur * facteur) / facteur;
}

export function bornerZoom(zoom: number): number {
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));
}

export interface Mesures {
  /** Inner size of the stage. */
  readonly largeurScene: number;
  readonly hauteurScene: number;
  /** The sheet's actual content height, unscaled. */
  readonly hauteurContenu: number;
}

/** The zoom the fit mode asks for; in manual mode the current zoom, held within the bounds. */
export function zoomAjuste(
  mode: ModeAjustement,
  zoomActuel: number,
  orientation: Orientation,
  mesures: Mesures,
): number {
  if (mode === 'manual') return bornerZoom(zoomActuel);
  const { largeur, hauteur: nominale } = PARAMETRES_PAGE[orientation].feuillePx;
  const a = Math.max(240, mesures.largeurScene - 20);
  const b = Math.max(240, mesures.hauteurScene - 20);
  const h = Math.max(nominale, mesures.hauteurContenu);
  const z = mode === 'width' ? Math.min(1, a / largeur) : Math.min(1, a / largeur, b / h);
  return bornerZoom(arrondir(z, 4));
}

/** The new zoom outside manual mode: small differences are ignored so the fit does not oscillate. */
export function zoomSuivant(mode: ModeAjustement, actuel: number, cible: number): number {
  if (mode === 'manual') return actuel;
  return Math.abs(cible - actuel) > 0.004 ? cible : actuel;
}

export function zoomPas(zoom: number, sens: 1 | -1): number {
  return bornerZoom(arrondir(zoom + sens * PAS_ZOOM, 3));
}

export function tailleCadre(
  zoom: number,
  orientation: Orientation,
  hauteurContenu: number,
): { largeur: number; hauteur: number } {
  const { largeur, hauteur } = PARAMETRES_PAGE[orientation].feuillePx;
  return {
    largeur: Math.ceil(largeur * zoom),
    hauteur: Math.ceil(Math.max(hauteur, hauteurContenu) * zoom),
  };
}

export function pourcentage(zoom: number): string {
  return `${Math.round(zoom * 100)} %`;
}
