import { describe, expect, it } from 'vitest';
import { ajusterTitre, etapeSuivante, STYLE_TITRE_INITIAL, type StyleTitre } from './ajustement-titre';

describe('title fitting', () => {
  it.each<[StyleTitre, StyleTitre | null]>([
    [
      { taille: 16.5, espacement: 0 },
      { taille: 16.1, espacement: 0 },
    ],
    [
      { taille: 11.4, espacement: 0 },
      { taille: 11.2, espacement: 0 },
    ],
    [
      { taille: 11.2, espacement: 0 },
      { taille: 11.2, espacement: -0.005 },
    ],
    [
      { taille: 11.2, espacement: -0.038 },
      { taille: 11.2, espacement: -0.04 },
    ],
    [
      { taille: 11.2, espacement: -0.04 },
      { taille: 10.9, espacement: -0.04 },
    ],
    [
      { taille: 10.1, espacement: -0.04 },
      { taille: 10, espacement: -0.04 },
    ],
    [{ taille: 10, espacement: -0.04 }, null],
  ])('after %o tries %o', (style, suivant) => {
    expect(etapeSuivante(style)).toEqual(suivant);
  });

  it('keeps the first style that fits', () => {
    expect(ajusterTitre((s) => s.taille > 14)).toEqual({ taille: 13.7, espacement: 0 });
    expect(ajusterTitre(() => false)).toEqual(STYLE_TITRE_INITIAL);
  });

  it('stops after 60 steps when the title never fits', () => {
    let essais = 0;
    const style = ajusterTitre(() => {
      essais += 1;
      return true;
    });
    // 14 size steps to 11.2, 8 spacing steps to -0.04, 4 size steps to 10, then nothing smaller is allowed.
    expect(style).toEqual({ taille: 10, espacement: -0.04 });
    expect(essais).toBeLessThanOrEqual(60);
  });
});
