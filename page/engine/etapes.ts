// Work written as a generator of steps can run a bounded piece at a time between frames (`next()`), or all at
// once when its answer is needed now.

/** Runs every remaining step and gives the work's answer. */
export function jusquAuBout<T>(etapes: Generator<void, T>): T {
  let etape = etapes.next();
  while (!etape.done) etape = etapes.next();
  return etape.value;
}
