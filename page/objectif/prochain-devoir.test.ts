import { describe, expect, it } from 'vitest';
import type { BilanMatiere } from './moyennes';
import { prochainDevoir, texteProchainDevoir } from './prochain-devoir';

function matiere(nom: string, notes: number[], visee: number | undefined): BilanMatiere {
  return {
    code: 'MAT',
    nom,
    coefficient: 4,
    notes: notes.map((note, i) => ({ id: `n${i}`, reference: `N${i}`, date: '', cle: '', note })),
    moyenne: notes.length ? notes.reduce((s, n) => s + n, 0) / notes.length : undefined,
    visee,
  };
}

describe('the mark needed at the next test', () => {
  it.each([
    [
      'one mark below the target',
      matiere('Physique', [11], 13.6),
      'Il te faut 16,2 au prochain devoir de Physique.',
    ],
    ['two marks', matiere('Maths', [12, 13], 14), 'Il te faut 17 au prochain devoir de Maths.'],
    ['no mark yet: the target itself', matiere('SVT', [], 15), 'Il te faut 15 au prochain devoir de SVT.'],
    [
      'a needed mark rounded up, never short',
      matiere('Maths', [10, 10, 11], 11.1),
      'Il te faut 13,4 au prochain devoir de Maths.',
    ],
    ['the target already met', matiere('SVT', [16], 15), 'Objectif déjà atteint en SVT : garde ce niveau.'],
    [
      'the target exactly met',
      matiere('SVT', [15, 15], 15),
      'Objectif déjà atteint en SVT : garde ce niveau.',
    ],
    [
      'out of reach',
      matiere('Anglais', [8], 15),
      "Objectif hors de portée au prochain devoir d'Anglais : il faudrait 22 /20.",
    ],
  ])('%s', (_cas, m, texte) => {
    const besoin = prochainDevoir(m);
    expect(besoin && texteProchainDevoir(m.nom, besoin)).toBe(texte);
  });

  it('says nothing for a subject without a target', () => {
    expect(prochainDevoir(matiere('Philosophie', [12], undefined))).toBeUndefined();
  });
});
