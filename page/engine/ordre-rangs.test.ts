import { describe, expect, it } from 'vitest';
import { ordreParRangs, rangsCodes, rangsNombres } from './ordre-rangs';

describe('stable order by ranks', () => {
  it.each([
    ['ascending, ties in given order', [2, 0, 1, 0, 2], 'asc', [1, 3, 2, 0, 4]],
    ['descending, ties still in given order', [2, 0, 1, 0, 2], 'desc', [0, 4, 2, 1, 3]],
    ['all equal', [5, 5, 5], 'desc', [0, 1, 2]],
    ['nothing to order', [], 'asc', []],
  ] as const)('orders %s', (_cas, rangs, sens, attendu) => {
    expect(ordreParRangs(rangs, sens)).toEqual(attendu);
  });

  it('matches a stable comparison sort on a large list with few distinct ranks', () => {
    const rangs = Array.from({ length: 5000 }, (_, i) => (i * 7919) % 37);
    const attendu = rangs.map((_, i) => i).sort((i, j) => (rangs[j] as number) - (rangs[i] as number));
    expect(ordreParRangs(rangs, 'desc')).toEqual(attendu);
  });

  it.each([
    ['texts in code unit order', rangsCodes(['b', 'B', 'a', 'b', '', 'é']), [3, 1, 2, 3, 0, 4]],
    ['dates as their sortable keys', rangsCodes(['2027-03-15', '2026-12-01', '2027-03-15']), [1, 0, 1]],
    ['numbers, zero and minus zero as one', rangsNombres([3, -2, 0, -0, 10, 2.5, 3]), [3, 0, 1, 1, 4, 2, 3]],
  ])('ranks %s', (_cas, rangs, attendu) => {
    expect([...rangs]).toEqual(attendu);
  });
});
