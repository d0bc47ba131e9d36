import { describe, expect, it } from 'vitest';
import { courbeProgression } from './courbe-progression';
import type { NoteDatee } from './moyennes';

function note(cle: string, valeur: number): NoteDatee {
  return { id: cle, reference: cle, date: cle, cle, note: valeur };
}

describe('progress curve geometry', () => {
  it('places marks by date between the margins, 20 at the top and 0 on the axis, the target as a level', () => {
    const courbe = courbeProgression(
      [note('2026-11-01', 20), note('2026-11-11', 10), note('2026-12-01', 0), note('', 12)],
      15,
    );
    // Plot area: x from 30 to 308 (278 wide), y from 10 (20/20) to 136 (0/20), 126 high.
    expect(courbe.points.map((p) => [p.x, p.y])).toEqual([
      [30, 10],
      [122.7, 73],
      [308, 136],
    ]);
    expect(courbe.chemin).toBe('M30 10 L122.7 73 L308 136');
    expect(courbe.cibleY).toBe(41.5);
    expect(courbe.graduations.map((g) => [g.valeur, g.y])).toEqual([
      [0, 136],
      [5, 104.5],
      [10, 73],
      [15, 41.5],
      [20, 10],
    ]);
  });

  it.each([
    ['one mark is centred', [note('2026-11-01', 12)], [169]],
    ['marks of one day are spread evenly', [note('2026-11-01', 12), note('2026-11-01', 14)], [30, 308]],
    ['no mark draws nothing', [], []],
  ])('%s', (_nom, notes, abscisses) => {
    const courbe = courbeProgression(notes, undefined);
    expect(courbe.points.map((p) => p.x)).toEqual(abscisses);
    expect(courbe.cibleY).toBeUndefined();
  });
});
