// Whose pending entries are whose, when several accounts sign in from one browser: queued changes,
// conflicts and refusals carry the id of the account that made them, and only that account's session
// shows, sends or settles them. An answer arriving after its account signed out still lands on its account.
import type { Conflit } from '../paquet-sync';
import { ecrireConflits, lireConflits } from './conflits-collaborateur';
import type { ChangementRefuse } from './etat-collaborateur';
import { ecrireRefus, lireRefus } from './envoi-collaborateur';
import { ecrireFile, lireFile, type OperationFile } from './file-hors-ligne';

/** An entry marked with another account than the signed-in one; unmarked entries belong to anyone. */
export function autreCompte(marque: string | undefined, compte: string | undefined): boolean {
  return marque !== undefined && compte !== undefined && marque !== compte;
}

/** The stored entries, then those only this page holds (a write storage refused), each once. */
function avecMemoire<T>(stockes: readonly T[], enMemoire: readonly T[], cle: (e: T) => string): T[] {
  const connus = new Set(stockes.map(cle));
  return [...stockes, ...enMemoire.filter((e) => !connus.has(cle(e)))];
}

const cleConflit = (c: Conflit) => `${c.source}\u0000${c.table}\u0000${c.id}\u0000${c.compte ?? ''}`;

export interface AttentesCompte {
  readonly file: OperationFile[];
  readonly conflits: Conflit[];
  readonly refusees: ChangementRefuse[];
}

/**
 * The queued changes and conflicts of the accounts other than the signed-in one, kept in storage beside the
 * session's own. Signed out, none is set aside: the session's state holds them all.
 */
export class AttentesAutresComptes {
  private file: readonly OperationFile[] = [];
  private conflits: readonly Conflit[] = [];
  private compte: string | undefined;

  constructor(private readonly local: Storage) {}

  /**
   * At sign-in: what storage holds now (another tab may have stored since this page read it), with what only
   * this page holds, split between `compte` and the others. Entries stored without an account become its own.
   */
  prendre(compte: string, enMemoire: { file: readonly OperationFile[]; conflits: readonly Conflit[] }) {
    this.compte = compte;
    this.file = [];
    this.conflits = [];
    const file = this.garderFile(
      avecMemoire(lireFile(this.local), enMemoire.file, (o) => o.op_uuid).map((o) => marquer(o, compte)),
    );
    const conflits = this.garderConflits(
      avecMemoire(lireConflits(this.local), enMemoire.conflits, cleConflit).map((c) => marquer(c, compte)),
    );
    const refus = lireRefus(this.local);
    const adoptes = refus.map((r) =>
      r.operation.compte === undefined ? { ...r, operation: { ...r.operation, compte } } : r,
    );
    if (refus.some((r) => r.operation.compte === undefined)) ecrireRefus(this.local, adoptes);
    const refusees = adoptes.filter((r) => !autreCompte(r.operation.compte, compte));
    return { file, conflits, refusees } satisfies AttentesCompte;
  }

  /** At sign-out: everything set aside goes back with the session's own. */
  rendre(file: readonly OperationFile[], conflits: readonly Conflit[]) {
    const tout = { file: [...this.file, ...file], conflits: [...this.conflits, ...conflits] };
    this.compte = undefined;
    this.file = [];
    this.conflits = [];
    return tout;
  }

  /**
   * Stores a queue with the set-aside changes; a change of another account (an answer that came after its
   * account signed out) is set aside with them. Returns the session's own changes.
   */
  garderFile(file: readonly OperationFile[]): OperationFile[] {
    const ailleurs = file.filter((o) => autreCompte(o.compte, this.compte));
    if (ailleurs.length > 0) this.file = [...this.file, ...ailleurs];
    const ecartees = new Set(ailleurs);
    const siennes = ailleurs.length > 0 ? file.filter((o) => !ecartees.has(o)) : [...file];
    ecrireFile(this.local, [...this.file, ...siennes]);
    return siennes;
  }

  garderConflits(conflits: readonly Conflit[]): Conflit[] {
    const ailleurs = conflits.filter((c) => autreCompte(c.compte, this.compte));
    if (ailleurs.length > 0) this.conflits = [...this.conflits, ...ailleurs];
    const ecartes = new Set(ailleurs);
    const siens = ailleurs.length > 0 ? conflits.filter((c) => !ecartes.has(c)) : [...conflits];
    ecrireConflits(this.local, [...this.conflits, ...siens]);
    return siens;
  }

  /** Whether a refusal belongs to another account than the signed-in one: stored, never shown here. */
  refusAilleurs(refus: ChangementRefuse): boolean {
    return autreCompte(refus.operation.compte, this.compte);
  }

  /** Sent changes leave the set-aside ones too: a late answer may concern another account's change. */
  retirer(parties: ReadonlySet<string>): void {
    if (this.file.some((o) => parties.has(o.op_uuid)))
      this.file = this.file.filter((o) => !parties.has(o.op_uuid));
  }
}

/** The entry with the account's mark, the same object when it already has one (dialogs settle by identity). */
export function marquer<T extends { readonly compte?: string }>(entree: T, compte: string | undefined): T {
  return compte === undefined || entree.compte !== undefined ? entree : { ...entree, compte };
}
