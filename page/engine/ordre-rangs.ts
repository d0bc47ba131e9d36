// Stable orders of large lists through ranks. A sort that calls back into script for each of its n log n
// comparisons dominates a click on a list of tens of thousands of rows; once every row has a whole-number
// rank, rank and position fit together in one double, and the engine sorts those natively with no callback.

/** Positions below 2^21: a rank below 2^32 times 2^21, plus the position, is an exact double (below 2^53). */
const PLACE_POSITION = 2 ** 21;

export type SensOrdre = 'asc' | 'desc';

/**
 * The positions 0 … n-1 ordered by rank, ascending or descending; rows of equal rank keep their given order
 * in both directions.
 */
export function ordreParRangs(rangs: ArrayLike<number>, sens: SensOrdre): number[] {
  const n = rangs.length;
  let plusGrand = 0;
  for (let i = 0; i < n; i += 1) plusGrand = Math.max(plusGrand, rangs[i] as number);
  const cle = (i: number) => (sens === 'asc' ? (rangs[i] as number) : plusGrand - (rangs[i] as number));
  if (n >= PLACE_POSITION) {
    return Array.from({ length: n }, (_, i) => i).sort((i, j) => cle(i) - cle(j));
  }
  const paquets = new Float64Array(n);
  for (let i = 0; i < n; i += 1) paquets[i] = cle(i) * PLACE_POSITION + i;
  paquets.sort();
  const ordre = new Array<number>(n);
  for (let k = 0; k < n; k += 1) ordre[k] = (paquets[k] as number) % PLACE_POSITION;
  return ordre;
}

/** Ranks of values under the order a native sort gives their distinct values: equal values share a rank. */
function rangsDistincts<T>(valeurs: readonly T[], trier: (distincts: T[]) => readonly T[]): Uint32Array {
  const rangDe = new Map<T, number>();
  trier([...new Set(valeurs)]).forEach((valeur, rang) => rangDe.set(valeur, rang));
  return Uint32Array.from(valeurs, (valeur) => rangDe.get(valeur) as number);
}

/** Ranks of texts in UTF-16 code unit order, the order of `<` on strings. */
export function rangsCodes(textes: readonly string[]): Uint32Array {
  return rangsDistincts(textes, (distincts) => distincts.sort());
}

/** Ranks of finite numbers in numeric order; 0 and -0 are one value, as sets and maps hold them. */
export function rangsNombres(nombres: readonly number[]): Uint32Array {
  return rangsDistincts(nombres, (distincts) => [...Float64Array.from(distincts).sort()]);
}
