import { describe, expect, it } from 'vitest';
import { estObjet, objet, texte, texteErreur } from './lecture-externe';

describe('readers of outside values', () => {
  it.each([
    [new Error('Disque plein'), 'Disque plein'],
    [new TypeError('x is undefined'), 'x is undefined'],
    ['refus du serveur', 'refus du serveur'],
    [404, '404'],
    [undefined, 'undefined'],
  ])('texteErreur(%s) is %s', (erreur, attendu) => {
    expect(texteErreur(erreur)).toBe(attendu);
  });

  it.each([
    [{ ok: true }, true],
    [{}, true],
    [[], false],
    [null, false],
    [undefined, false],
    ['{}', false],
    [3, false],
  ])('estObjet(%j) is %s, and objet keeps only objects', (valeur, attendu) => {
    expect(estObjet(valeur)).toBe(attendu);
    expect(objet(valeur)).toEqual(attendu ? valeur : {});
  });

  it.each([
    ['Awa', 'Awa'],
    ['', ''],
    [undefined, ''],
    [null, ''],
    [42, ''],
    [{ toString: () => 'x' }, ''],
  ])('texte(%j) is %j', (valeur, attendu) => {
    expect(texte(valeur)).toBe(attendu);
  });
});
