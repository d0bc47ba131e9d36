// A counter of changes to what the owner publishes to collaborators (module tables, markers, accounts,
// invitations, the identity). Sharing republishes only when it moved, so an idle device stays idle.

let generation = 0;

export function signalerChangement(): void {
  generation += 1;
}

export function generationChangements(): number {
  return generation;
}
