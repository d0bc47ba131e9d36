import { describe, expect, it } from 'vitest';
import {
  lignesDePage,
  nombrePages,
  pourcentage,
  tailleCadre,
  zoomAjuste,
  zoomPas,
  zoomSuivant,
} from './visionneuse-calculs';

describe('viewer paging', () => {
  it.each([
    [0, 'portrait', 1],
    [16, 'portrait', 1],
    [17, 'portrait', 2],
    [10, 'landscape', 1],
    [21, 'landscape', 3],
  ] as const)('%i rows in %s make %i page(s)', (lignes, orientation, pages) => {
    expect(nombrePages(lignes, orientation)).toBe(pages);
  });

  it('cuts the rows of a page and keeps the index within the pages', () => {
    const lignes = Array.from({ length: 17 }, (_, i) => i);
    expect(lignesDePage(lignes, 1, 'portrait')).toEqual([16]);
    expect(lignesDePage(lignes, 9, 'portrait')).toEqual([16]);
    expect(lignesDePage(lignes, 0, 'landscape')).toHaveLength(10);
  });
});

describe('viewer zoom', () => {
  const mesures = { largeurScene: 1200, hauteurScene: 700, hauteurContenu: 1000 };
  it.each([
    ['width', 'portrait', mesures, 1],
    ['width', 'portrait', { ...mesures, largeurScene: 375 }, 0.4471],
    ['page', 'portrait', mesures, 0.6055],
    ['page', 'landscape', { ...mesures, hauteurContenu: 500 }, 0.8564],
    ['width', 'landscape', { largeurScene: 100, hauteurScene: 100, hauteurContenu: 0 }, 0.2137],
    ['manual', 'portrait', mesures, 1.6],
  ] as const)('%s mode in %s', (mode, orientation, m, zoom) => {
    expect(zoomAjuste(mode, 1.6, orientation, m)).toBe(zoom);
  });

  it.each([
    [1, 1, 1.12],
    [1.96, 1, 2],
    [0.25, -1, 0.2],
    [0.5, -1, 0.38],
  ] as const)('a step from %d in direction %i gives %d, within 20 % and 200 %', (depart, sens, fin) => {
    expect(zoomPas(depart, sens)).toBe(fin);
  });

  it('ignores tiny fit changes and never changes a manual zoom', () => {
    expect(zoomSuivant('width', 0.5, 0.503)).toBe(0.5);
    expect(zoomSuivant('width', 0.5, 0.51)).toBe(0.51);
    expect(zoomSuivant('manual', 1.24, 0.5)).toBe(1.24);
    expect(tailleCadre(0.5, 'portrait', 1300)).toEqual({ largeur: 397, hauteur: 650 });
    expect(pourcentage(1.124)).toBe('112 %');
  });
});
