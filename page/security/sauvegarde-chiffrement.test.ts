import { describe, expect, it } from 'vitest';
import {
  chiffrerSauvegarde,
  dechiffrerSauvegarde,
  lireFichierSauvegarde,
  serialiserFichierSauvegarde,
} from './sauvegarde-chiffrement';
import { construirePayloadSauvegarde, nomFichierSauvegarde, validerPhraseSecrete } from './sauvegarde';

const fixe = (n: number) => Uint8Array.from({ length: n }, (_, i) => i);

describe('backup file format', () => {
  it('writes the members in order, indented by two spaces, one byte per line', async () => {
    const fichier = await chiffrerSauvegarde({ a: 1 }, 'phrase-secrete', fixe, 1000);
    const texte = serialiserFichierSauvegarde(fichier);
    expect(Object.keys(JSON.parse(texte))).toEqual([
      'version',
      'algorithme',
      'kdf',
      'iterations',
      'sel',
      'iv',
      'donnees',
    ]);
    expect(texte.split('\n').slice(0, 7)).toEqual([
      '{',
      '  "version": 1,',
      '  "algorithme": "AES-256-GCM",',
      '  "kdf": "PBKDF2-SHA-256",',
      '  "iterations": 1000,',
      '  "sel": [',
      '    0,',
    ]);
    expect(fichier.sel).toHaveLength(16);
    expect(fichier.iv).toHaveLength(12);
    // Compact JSON of {"a":1} is 7 bytes, followed by the 16-byte tag.
    expect(fichier.donnees).toHaveLength(7 + 16);
  });

  it.each([
    ['absent', undefined, 600_000],
    ['zero', 0, 600_000],
    ['100000', 100_000, 100_000],
  ])('reads an iteration count that is %s as %i', (_cas, iterations, attendu) => {
    const brut = { sel: [1], iv: [2], donnees: Array(16).fill(3), iterations };
    expect(lireFichierSauvegarde(JSON.stringify(brut)).iterations).toBe(attendu);
  });

  it('decrypts a file without an iteration count with 600,000 iterations', async () => {
    const fichier = await chiffrerSauvegarde({ budget_bac: [] }, 'phrase-secrete');
    const sansIterations: Record<string, unknown> = { ...fichier };
    delete sansIterations.iterations;
    const relu = lireFichierSauvegarde(JSON.stringify(sansIterations));
    expect(await dechiffrerSauvegarde(relu, 'phrase-secrete')).toEqual({ budget_bac: [] });
  });

  it.each([
    ['not JSON', '{'],
    ['a list', '[]'],
    ['no salt', JSON.stringify({ iv: [1], donnees: Array(16).fill(0) })],
    ['a byte above 255', JSON.stringify({ sel: [256], iv: [1], donnees: Array(16).fill(0) })],
    ['data shorter than the tag', JSON.stringify({ sel: [1], iv: [1], donnees: [1, 2] })],
    [
      'negative iterations',
      JSON.stringify({ sel: [1], iv: [1], donnees: Array(16).fill(0), iterations: -5 }),
    ],
  ])('refuses a file that is %s', (_cas, texte) => {
    expect(() => lireFichierSauvegarde(texte)).toThrow();
  });
});

describe('backup dialog rules', () => {
  it.each([
    ['abcde', false],
    ['abcdef', true],
    ['abcde😀', true],
    ['      ', true],
  ])('pass phrase %j accepted: %s', (phrase, ok) => {
    expect(validerPhraseSecrete(phrase)).toEqual({
      ok,
      message: ok ? '' : 'La phrase secrète doit contenir au moins 6 caractères.',
    });
  });

  it('names the file after the short prefix and the time', () => {
    expect(nomFichierSauvegarde(1_795_000_000_123)).toBe('bac-sauvegarde-1795000000123.dorven.json');
  });

  it('builds the payload with identity first and every module table in module order', () => {
    const payload = construirePayloadSauvegarde({ nomOrganisme: 'X' }, { budget_bac: [{ id: 'b' }] }, 'T');
    expect(Object.keys(payload)).toEqual([
      'application',
      'exporte_le',
      'structure',
      'matieres_programme',
      'planning_revisions',
      'annales_bacs_blancs',
      'epreuves_dossier_bac',
      'budget_bac',
    ]);
    expect(payload).toMatchObject({
      application: 'com.dorven.preparation_bac',
      exporte_le: 'T',
      matieres_programme: [],
      budget_bac: [{ id: 'b' }],
    });
  });
});
