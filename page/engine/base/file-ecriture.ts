// One queue for every operation that appends to the journal: an append reads the last entry and adds the next,
// so two appends must never overlap. A queued operation must not itself wait on another queued operation: it
// would wait for its own end. Inside a queued transaction, append with `ajouterDansTransaction`.

let queue: Promise<unknown> = Promise.resolve();

/** Runs the operation once every operation queued before it has settled; its own failure stays its own. */
export function enFile<T>(operation: () => Promise<T>): Promise<T> {
  const resultat = queue.then(operation);
  queue = resultat.catch(() => undefined);
  return resultat;
}
