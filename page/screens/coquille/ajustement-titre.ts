// Fitting the header title on phones: shrink the text, then tighten its letter spacing, then shrink a little
// more, until it fits or the steps run out. The DOM side measures; this side only says what to try next.

export interface StyleTitre {
  /** Font size in px. */
  readonly taille: number;
  /** Letter spacing in em. */
  readonly espacement: number;
}

export const STYLE_TITRE_INITIAL: StyleTitre = { taille: 16.5, espacement: 0 };
export const ETAPES_MAX = 60;
export const LARGEUR_MIN_AJUSTEE = 40;

const arrondi = (n: number) => Math.round(n * 1000) / 1000;

/** The next style to try on an overflowing title, or null when nothing smaller is allowed. */
export function etapeSuivante({ taille, espacement }: StyleTitre): StyleTitre | null {
  if (taille > 11.2) return { taille: arrondi(Math.max(11.2, taille - 0.4)), espacement };
  if (espacement > -0.04) return { taille, espacement: arrondi(Math.max(-0.04, espacement - 0.005)) };
  if (taille > 10) return { taille: arrondi(Math.max(10, taille - 0.3)), espacement };
  return null;
}

/** Runs the steps against a measure of overflow; returns the style to keep. */
export function ajusterTitre(deborde: (style: StyleTitre) => boolean): StyleTitre {
  let style = STYLE_TITRE_INITIAL;
  for (let etape = 0; etape < ETAPES_MAX && deborde(style); etape += 1) {
    const suivant = etapeSuivante(style);
    if (!suivant) break;
    style = suivant;
  }
  return style;
}
