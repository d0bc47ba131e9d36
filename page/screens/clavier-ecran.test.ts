import { describe, expect, it } from 'vitest';
import { clavierEcranOuvert } from './clavier-ecran';

describe('clavierEcranOuvert', () => {
  it.each([
    ['téléphone, saisie au clavier', 375, 800, 800, true, true],
    ['téléphone, rien au clavier', 375, 800, 800, false, false],
    ['téléphone, fenêtre visible réduite à 77 %', 375, 616, 800, false, true],
    ['téléphone, fenêtre visible à 78 %', 375, 624, 800, false, false],
    ['639 px de large', 639, 400, 800, true, true],
    ['640 px de large : jamais', 640, 400, 800, true, false],
  ])('%s', (_, largeur, hauteurVisuelle, hauteurFenetre, saisieActive, attendu) => {
    expect(clavierEcranOuvert({ largeur, hauteurVisuelle, hauteurFenetre, saisieActive })).toBe(attendu);
  });
});
