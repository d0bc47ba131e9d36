import { describe, expect, it } from 'vitest';
import { MODULES, type ValeursEnregistrement } from '../definition';
import { afficherNote } from './arrondi';
import { mentionPour } from './mention';
import { bilanObjectif } from './moyennes';
import { notesNecessaires } from './notes-necessaires';
import type { TablesObjectif } from './registres';

const [PROGRAMME, , ANNALES] = MODULES as [
  (typeof MODULES)[number],
  (typeof MODULES)[number],
  (typeof MODULES)[number],
];

/** The definition's example rows of a module, with the envelope the example generation gives them. */
function exemples(index: number): ValeursEnregistrement[] {
  const module = MODULES[index];
  if (!module) throw new Error('module absent');
  return module.exemples.map((e, i) => ({
    ...e,
    id: `ex-${module.id}-${i + 1}`,
    est_exemple: true,
    est_formation: false,
  }));
}

function matiere(
  code: string,
  coefficient: unknown,
  autres: ValeursEnregistrement = {},
): ValeursEnregistrement {
  return { id: `m-${code}`, code_matiere: code, matiere_serie: `Matière ${code}`, coefficient, ...autres };
}

let numero = 0;
function note(
  code: string,
  obtenue: unknown,
  visee: unknown = '',
  autres: ValeursEnregistrement = {},
): ValeursEnregistrement {
  numero += 1;
  return {
    id: `n-${numero}`,
    code_epreuve: `ANN-${numero}`,
    code_matiere: code,
    date_composition: '10/11/2026',
    note_obtenue: obtenue,
    note_visee: visee,
    statut: 'En progrès',
    ...autres,
  };
}

function tables(matieres: ValeursEnregistrement[], notes: ValeursEnregistrement[]): TablesObjectif {
  return { [PROGRAMME.table]: matieres, [ANNALES.table]: notes };
}

const EXEMPLES = tables(exemples(0), exemples(2));

describe('predicted average and mention', () => {
  it('weighs the example marks by their equal coefficients: 13.50, "Assez bien", target 14.67', () => {
    const bilan = bilanObjectif(EXEMPLES);
    // (4 × 13.5 + 4 × 11 + 4 × 16) / 12 = 162 / 12 = 13.5; targets (15 + 14 + 15) / 3 = 14.666…
    expect(bilan.moyenne).toBe(13.5);
    expect(bilan.mention).toBe('Assez bien');
    expect(bilan.moyenneVisee).toBe(14.67);
    expect(bilan.matieres.map((m) => [m.code, m.coefficient, m.notes.length, m.moyenne, m.visee])).toEqual([
      ['MAT-BAC-001', 4, 1, 13.5, 15],
      ['MAT-BAC-002', 4, 1, 11, 14],
      ['MAT-BAC-003', 4, 1, 16, 15],
    ]);
    expect(bilan.aCorriger).toEqual([]);
  });

  it.each([
    // [coefficients and marks, expected average, expected mention]
    [
      '5: 12 and 15 / 2: 8 / 3: 17',
      [
        [5, [12, 15]],
        [2, [8]],
        [3, [17]],
      ],
      13.45,
      'Assez bien',
    ],
    [
      '1: 11.99 / 1: 12 (11.995 rounds up)',
      [
        [1, [11.99]],
        [1, [12]],
      ],
      12,
      'Assez bien',
    ],
    [
      '2: 9.99 / 1: 10 / 1: 10 (9.995 → 10.00)',
      [
        [2, [9.99]],
        [1, [10]],
        [1, [10]],
      ],
      10,
      'Admis',
    ],
    [
      '3: 9 / 1: 12 (9.75)',
      [
        [3, [9]],
        [1, [12]],
      ],
      9.75,
      'Non admis',
    ],
    [
      '1: 20 / 1: 12 / 1: 16, a subject without marks left out',
      [
        [1, [20]],
        [1, [12]],
        [1, [16]],
        [9, []],
      ],
      16,
      'Très bien',
    ],
  ] as const)('%s', (_nom, matieres, moyenne, mention) => {
    const codes = matieres.map((_, i) => `M${i}`);
    const bilan = bilanObjectif(
      tables(
        matieres.map(([coefficient], i) => matiere(codes[i] ?? '', coefficient)),
        matieres.flatMap(([, notes], i) => notes.map((n) => note(codes[i] ?? '', n))),
      ),
    );
    expect(bilan.moyenne).toBe(moyenne);
    expect(bilan.mention).toBe(mention);
  });

  it.each([
    [9.99, 'Non admis'],
    [9.994, 'Non admis'],
    [10, 'Admis'],
    [11.99, 'Admis'],
    [11.995, 'Assez bien'],
    [12, 'Assez bien'],
    [13.99, 'Assez bien'],
    [14, 'Bien'],
    [15.994, 'Bien'],
    [16, 'Très bien'],
    [20, 'Très bien'],
  ] as const)('an average of %s gives "%s"', (moyenne, mention) => {
    expect(mentionPour(moyenne)).toBe(mention);
  });

  it('shows 11.995 as 12,00', () => {
    expect(afficherNote(11.995)).toBe('12,00');
  });

  it('counts neither cancelled nor training records, in the programme or in the marks', () => {
    const bilan = bilanObjectif(
      tables(
        [
          ...exemples(0),
          matiere('MAT-FORM', 9, { est_formation: true }),
          matiere('MAT-ANN', 9, { statut: 'Annulée' }),
        ],
        [
          ...exemples(2),
          note('MAT-BAC-001', 2, 20, { statut: 'Annulée' }),
          note('MAT-BAC-002', 0, 20, { est_formation: true }),
          note('MAT-FORM', 5),
        ],
      ),
    );
    expect(bilan.moyenne).toBe(13.5);
    expect(bilan.moyenneVisee).toBe(14.67);
    expect(bilan.matieres.map((m) => m.code)).toEqual(['MAT-BAC-001', 'MAT-BAC-002', 'MAT-BAC-003']);
  });

  it('leaves out bad marks and coefficients and lists them to be corrected with their reference', () => {
    const bilan = bilanObjectif(
      tables(
        [matiere('A', 2), matiere('B', 0), matiere('C', 2.5), matiere('D', '3')],
        [
          note('A', 14, 15, { code_epreuve: 'ANN-OK' }),
          note('A', 25, 15, { code_epreuve: 'ANN-25' }),
          note('A', 'abc', '', { code_epreuve: 'ANN-ABC' }),
          note('A', 12, 21, { code_epreuve: 'ANN-VISEE' }),
          note('A', -1, '', { code_epreuve: 'ANN-NEG' }),
          note('D', '8,5', '', { code_epreuve: 'ANN-TEXTE' }),
          note('Z', 10, '', { code_epreuve: 'ANN-Z' }),
          note('Z', '', '', { code_epreuve: 'ANN-Z-PREVU' }),
        ],
      ),
    );
    // A: 14 only; D: "8,5" read as 8.5 (coefficient "3" read as 3) → (2 × 14 + 3 × 8.5) / 5 = 53.5 / 5.
    expect(bilan.moyenne).toBe(10.7);
    expect(bilan.matieres.map((m) => m.code)).toEqual(['A', 'D']);
    expect(bilan.aCorriger.map((c) => [c.registre, c.reference, c.motif])).toEqual([
      ['Programme', 'B', 'Coefficient « 0 » : un nombre entier positif est attendu.'],
      ['Programme', 'C', 'Coefficient « 2.5 » : un nombre entier positif est attendu.'],
      ['Annales & Notes', 'ANN-25', 'Note obtenue /20 « 25 » : une note de 0 à 20 est attendue.'],
      ['Annales & Notes', 'ANN-ABC', 'Note obtenue /20 « abc » : une note de 0 à 20 est attendue.'],
      ['Annales & Notes', 'ANN-VISEE', 'Objectif /20 « 21 » : une note de 0 à 20 est attendue.'],
      ['Annales & Notes', 'ANN-NEG', 'Note obtenue /20 « -1 » : une note de 0 à 20 est attendue.'],
      ['Annales & Notes', 'ANN-Z', "Matière « Z » absente du programme : la note n'est pas comptée."],
    ]);
  });

  it('takes the target of the latest paper by date, and orders the marks oldest first', () => {
    const bilan = bilanObjectif(
      tables(
        [matiere('A', 1)],
        [
          note('A', 10, 16, { date_composition: '05/01/2027' }),
          note('A', 12, 14, { date_composition: '20/12/2026' }),
          note('A', '', 17, { date_composition: '10/02/2027' }),
        ],
      ),
    );
    expect(bilan.matieres[0]?.visee).toBe(17);
    expect(bilan.matieres[0]?.notes.map((n) => n.date)).toEqual(['20/12/2026', '05/01/2027']);
    expect(bilan.moyenne).toBe(11);
  });

  it('takes a subject once when several chapters share its code, with the latest modified coefficient', () => {
    const bilan = bilanObjectif(
      tables(
        [
          matiere('A', 2, { id: 'c1', modifie_le: '2026-12-01T10:00:00.000Z' }),
          matiere(' a ', 5, { id: 'c2', modifie_le: '2026-12-03T10:00:00.000Z', matiere_serie: 'Anglais' }),
          matiere('B', 5),
        ],
        [note('A', 8), note('b', 16)],
      ),
    );
    // (5 × 8 + 5 × 16) / 10
    expect(bilan.matieres.map((m) => [m.nom, m.coefficient])).toEqual([
      ['Anglais', 5],
      ['Matière B', 5],
    ]);
    expect(bilan.moyenne).toBe(12);
  });

  it('has no average, mention or target before the first mark', () => {
    const bilan = bilanObjectif(tables(exemples(0), []));
    expect([bilan.moyenne, bilan.mention, bilan.moyenneVisee]).toEqual([undefined, undefined, undefined]);
    expect(bilanObjectif({}).matieres).toEqual([]);
  });
});

describe('marks needed in the subjects not sat yet', () => {
  it.each([
    // [name, subjects as [coefficient, marks, target], needed for 10, needed for the target]
    [
      'already reached',
      [
        [6, [18], 12],
        [1, [], undefined],
      ],
      { genre: 'deja-acquis' },
      { genre: 'deja-acquis' },
    ],
    [
      // (10 × 8 − 4 × 8) / 4 = 12; target 14: (14 × 8 − 32) / 4 = 20, still within reach
      'reachable, 20 included',
      [
        [4, [8], 14],
        [2, [], undefined],
        [2, [], undefined],
      ],
      { genre: 'atteignable', note: 12 },
      { genre: 'atteignable', note: 20 },
    ],
    [
      // (10 × 10 − 3 × 9) / 7 = 10.428… → 10.43, rounded up so that it is enough
      'reachable, rounded up to the hundredth',
      [
        [3, [9], undefined],
        [7, [], undefined],
      ],
      { genre: 'atteignable', note: 10.43 },
      undefined,
    ],
    [
      // (10 × 5 − 4 × 2) / 1 = 42; target 15: (75 − 8) / 1 = 67
      'out of reach',
      [
        [4, [2], 15],
        [1, [], undefined],
      ],
      { genre: 'hors-de-portee', note: 42 },
      { genre: 'hors-de-portee', note: 67 },
    ],
    [
      'nothing sat yet: the goal itself',
      [
        [2, [], 13],
        [2, [], undefined],
      ],
      { genre: 'atteignable', note: 10 },
      { genre: 'atteignable', note: 13 },
    ],
  ] as const)('%s', (_nom, matieres, pourAdmission, pourObjectif) => {
    const codes = matieres.map((_, i) => `M${i}`);
    const bilan = bilanObjectif(
      tables(
        matieres.map(([coefficient], i) => matiere(codes[i] ?? '', coefficient)),
        matieres.flatMap(([, notes, visee], i) =>
          notes.length === 0 && visee !== undefined
            ? [note(codes[i] ?? '', '', visee)]
            : notes.map((n) => note(codes[i] ?? '', n, visee ?? '')),
        ),
      ),
    );
    const besoin = notesNecessaires(bilan);
    expect(besoin.pourAdmission).toEqual(pourAdmission);
    expect(besoin.pourObjectif).toEqual(pourObjectif);
  });

  it('has nothing to compute when every subject has a mark', () => {
    expect(notesNecessaires(bilanObjectif(EXEMPLES))).toEqual({
      restantes: [],
      pourAdmission: undefined,
      pourObjectif: undefined,
    });
  });
});
