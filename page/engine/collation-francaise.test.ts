import { describe, expect, it } from 'vitest';
import { clePrimaire, rangsCollation } from './collation-francaise';

const collation = new Intl.Collator('fr');

/** Every pair of texts whose rank order differs from the collator's verdict, in readable form. */
function desaccords(textes: readonly string[]): string[] {
  const rangs = rangsCollation(textes);
  const fautes: string[] = [];
  textes.forEach((a, i) => {
    textes.forEach((b, j) => {
      const attendu = Math.sign(collation.compare(a, b));
      const obtenu = Math.sign((rangs[i] as number) - (rangs[j] as number));
      if (attendu !== obtenu)
        fautes.push(`${JSON.stringify(a)} ~ ${JSON.stringify(b)}: ${obtenu} ≠ ${attendu}`);
    });
  });
  return fautes;
}

/** A small deterministic generator, so a failing draw can be replayed. */
function aleatoire(graine: number): () => number {
  let etat = graine >>> 0;
  return () => {
    etat = (Math.imul(etat, 1_664_525) + 1_013_904_223) >>> 0;
    return etat / 2 ** 32;
  };
}

describe('French text ranks', () => {
  it.each([
    [
      'accents next to their base letter',
      ['zèbre', 'Élan', 'abricot', 'étude', 'Eau', 'eau', 'élan', 'elan'],
    ],
    [
      'accents deciding only between equal letters',
      ['cote', 'côte', 'coté', 'côté', 'Côte', 'COTE', 'cotes'],
    ],
    [
      'ligatures next to their two letters',
      [
        'Œuvres 12',
        'oeuvres 12',
        'œuvre',
        'Oeuvre',
        'ode',
        'œil',
        'oeil',
        'oez',
        'Æther',
        'aether',
        'aez',
        'éthique 7',
        'Économie 993',
        'économie 1000',
      ],
    ],
    ['upper and lower case', ['a', 'A', 'à', 'À', 'â', 'Â', 'b', 'B', 'ÉLÈVE', 'élève', 'Élève', 'eleve']],
    [
      'ligatures and their spelled-out letters',
      ['œuvre', 'oeuvre', 'Œuvre', 'OEUVRE', 'æther', 'aether', 'Œ', 'oe'],
    ],
    ['apostrophes', ["l'école", 'l’école', 'lécole', 'l ecole', 'l‘école', 'lecole', 'l’', "l'"]],
    [
      'hyphens and dashes',
      ['Jean-Pierre', 'Jean Pierre', 'JeanPierre', 'jean-pierre', 'a—b', 'a–b', 'a-b', 'ab'],
    ],
    [
      'digits inside text',
      ['chapitre 10', 'chapitre 2', 'chapitre 1', 'Chapitre 1', '10', '9', '1e', 'e1', '½'],
    ],
    [
      'leading, inner and non-breaking spaces',
      [' a', ' b', '  a', 'a', 'x y', 'x\u00a0y', 'x\u202fy', 'xy', ' '],
    ],
    ['empty values', ['', 'a', ' ', '-', '0', 'é', '']],
    [
      'punctuation and signs',
      ['« test »', 'test', '(test)', 'test.', 'test,', 'N°', 'n°', '#1', '@a', '$', '€'],
    ],
    [
      'letters beyond Latin-1 and expansions',
      ['Straße', 'strasse', 'mañana', 'manana', 'ﬁn', 'fin', '…', '...'],
    ],
    [
      'texts longer than one run of codes',
      ['a'.repeat(5000) + 'b', 'a'.repeat(5000) + 'A', 'á'.repeat(4097), 'a'.repeat(4097), 'a'.repeat(4096)],
    ],
    ['ties between identical texts', ['Maths', 'Physique', 'Maths', 'maths', 'Physique', 'Maths']],
  ])('order %s exactly as the collator', (_cas, textes) => {
    expect(desaccords(textes)).toEqual([]);
  });

  const alphabet = [..."aAàÀâeEéÉèêëiîïoOôœŒæuùûüyÿcçÇnñzZß0129 -’'.,\u00a0«»—"];
  function textesAleatoires(nombre: number, tirer: () => number): string[] {
    return Array.from({ length: nombre }, () =>
      Array.from(
        { length: Math.floor(tirer() * 7) },
        () => alphabet[Math.floor(tirer() * alphabet.length)] as string,
      ).join(''),
    );
  }

  it.each([
    ['texts that are nearly all different', 19, 0],
    ['a column that repeats a few texts', 20, 40],
  ])('orders random %s exactly as the collator', (_cas, graine, variete) => {
    const tirer = aleatoire(graine);
    const tires = textesAleatoires(400, tirer);
    const textes = variete === 0 ? tires : tires.map(() => tires[Math.floor(tirer() * variete)] as string);
    expect(desaccords(textes)).toEqual([]);
  });

  it.each([
    ['distinct texts', 9000, 0],
    ['texts that repeat', 9000, 300],
  ])('orders a column of %s longer than one step exactly as the collator', (_cas, nombre, variete) => {
    const tirer = aleatoire(23);
    const tires = textesAleatoires(nombre, tirer);
    const textes = variete === 0 ? tires : tires.map(() => tires[Math.floor(tirer() * variete)] as string);
    const rangs = rangsCollation(textes);
    // Sorted by the collator, the ranks never go down, and they step up exactly where the collator sees a change.
    const ordre = textes
      .map((_, i) => i)
      .sort((i, j) => collation.compare(textes[i] as string, textes[j] as string));
    const fautes: string[] = [];
    for (let k = 1; k < ordre.length; k += 1) {
      const [avant, apres] = [ordre[k - 1] as number, ordre[k] as number];
      const attendu = Math.sign(collation.compare(textes[avant] as string, textes[apres] as string));
      const obtenu = Math.sign((rangs[avant] as number) - (rangs[apres] as number));
      if (attendu !== obtenu)
        fautes.push(`${JSON.stringify(textes[avant])} ~ ${JSON.stringify(textes[apres])}`);
    }
    expect(fautes).toEqual([]);
  });

  it.each([
    ['a text of simple characters', 'Élève n° 3 – l’école', true],
    ['a text with a ligature', 'cœur', true],
    ['a title opening on a capital ligature', 'Œuvres 12', true],
    ['a text with a sharp s', 'Straße', false],
    ['a text with a control character', 'a\u0001b', false],
    ['a text beyond the basic plane', 'note 😀', false],
  ])('keys %s by its base letters: %s', (_cas, texte, simple) => {
    expect(clePrimaire(texte) !== undefined).toBe(simple);
  });
});
