// Whose pending entries are whose, when several accounts sign in from one browser: queued changes,
// conflicts and refusals carry the id of the account that made them, and only that account's session
// shows, sends or settles them.
import type { Conflit } from '../paquet-sync';

/** An entry marked with another account than the signed-in one; unmarked entries belong to anyone. */
export function autreCompte(marque: string | undefined, compte: string | undefined): boolean {
  return marque !== undefined && compte !== undefined && marque !== compte;
}

/** The conflicts split between one account's, unmarked ones marked as its own, and everyone else's. */
export function partagerConflits(
  conflits: readonly Conflit[],
  compte: string,
): { readonly siens: Conflit[]; readonly autres: Conflit[] } {
  return {
    siens: conflits.filter((c) => !autreCompte(c.compte, compte)).map((c) => ({ ...c, compte })),
    autres: conflits.filter((c) => autreCompte(c.compte, compte)),
  };
}
