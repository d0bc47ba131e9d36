// Geometry of a subject's progress curve: its marks placed by date on a 0–20 scale, the target as a level
// line. Only numbers come out of here; the screen draws them as SVG.
import { NOTE_MAX } from './lecture-valeurs';
import type { NoteDatee } from './moyennes';

export const LARGEUR_COURBE = 320;
export const HAUTEUR_COURBE = 160;
/** Room for the scale on the left and for the first and last dates below. */
const MARGES = { gauche: 30, droite: 12, haut: 10, bas: 24 } as const;
const GRADUATIONS = [0, 5, 10, 15, 20] as const;

export interface PointCourbe {
  readonly x: number;
  readonly y: number;
  readonly note: NoteDatee;
}

export interface Courbe {
  readonly points: readonly PointCourbe[];
  /** SVG path through the points, empty without points. */
  readonly chemin: string;
  readonly cibleY: number | undefined;
  readonly graduations: readonly { readonly y: number; readonly valeur: number }[];
  readonly basY: number;
  readonly gaucheX: number;
  readonly droiteX: number;
}

function yPour(note: number): number {
  const hauteurUtile = HAUTEUR_COURBE - MARGES.haut - MARGES.bas;
  return MARGES.haut + hauteurUtile * (1 - note / NOTE_MAX);
}

function arrondi(n: number): number {
  return Math.round(n * 10) / 10;
}

function instant(cle: string): number {
  return Date.parse(`${cle}T00:00:00Z`);
}

/** Marks without a readable date have no place on a time axis; they stay in the table beside the curve. */
export function courbeProgression(notes: readonly NoteDatee[], visee: number | undefined): Courbe {
  const datees = notes.filter((n) => n.cle !== '');
  const gaucheX = MARGES.gauche;
  const droiteX = LARGEUR_COURBE - MARGES.droite;
  const largeurUtile = droiteX - gaucheX;
  const debut = datees.length > 0 ? instant(datees[0]?.cle ?? '') : 0;
  const etendue = datees.length > 1 ? instant(datees[datees.length - 1]?.cle ?? '') - debut : 0;
  const points = datees.map((note, i) => {
    // Time-proportional when the dates span some time; evenly spaced (one point centred) otherwise.
    const part =
      etendue > 0
        ? (instant(note.cle) - debut) / etendue
        : datees.length === 1
          ? 0.5
          : i / (datees.length - 1);
    return { x: arrondi(gaucheX + largeurUtile * part), y: arrondi(yPour(note.note)), note };
  });
  return {
    points,
    chemin: points.map((p, i) => `${i === 0 ? 'M' : 'L'}${p.x} ${p.y}`).join(' '),
    cibleY: visee === undefined ? undefined : arrondi(yPour(visee)),
    graduations: GRADUATIONS.map((valeur) => ({ valeur, y: arrondi(yPour(valeur)) })),
    basY: HAUTEUR_COURBE - MARGES.bas,
    gaucheX,
    droiteX,
  };
}
