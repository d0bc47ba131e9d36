// Whose pending entries are whose, when several accounts sign in from one browser: queued changes,
// conflicts and refusals carry the id of the account that made them, and only that account's session
// shows, sends or settles them. An answer arriving after its account signed out still lands on its account.
import type { Conflit } from '../paquet-sync';
import { ecrireConflits, lireConflits } from './conflits-collaborateur';
import { CLE_CONFLITS_WIFI, CLE_REFUS_WIFI, type ChangementRefuse } from './etat-collaborateur';
import { ecrireRefus, lireRefus } from './envoi-collaborateur';
import { CLE_FILE_HORS_LIGNE, ecrireFile, lireFile, type OperationFile } from './file-hors-ligne';

/** An entry marked with another account than the signed-in one; unmarked entries belong to anyone. */
export function autreCompte(marque: string | undefined, compte: string | undefined): boolean {
  return marque !== undefined && compte !== undefined && marque !== compte;
}

/** The same conflict, not a newer one met on the same record: both versions are the same ones. */
function memesVersions(a: Conflit, b: Conflit): boolean {
  return (
    a.local.op_uuid === b.local.op_uuid &&
    a.distant.op_uuid === b.distant.op_uuid &&
    a.distant.version_enregistrement === b.distant.version_enregistrement
  );
}

/** Entries split between the signed-in account's (unmarked ones included) and other accounts'. */
function separer<T extends { readonly compte?: string }>(entrees: readonly T[], compte: string | undefined) {
  const siennes: T[] = [];
  const ailleurs: T[] = [];
  for (const e of entrees) (autreCompte(e.compte, compte) ? ailleurs : siennes).push(e);
  return { siennes, ailleurs };
}

/**
 * After a write storage refused, this page's copy is the newer one: the stored entries in their order, each
 * replaced by this page's copy, then those only this page holds. Otherwise storage is the truth: another
 * tab may have sent or settled what this page still remembers.
 */
function selonStockage<T>(
  stockes: readonly T[],
  enMemoire: readonly T[],
  memoirePlusRecente: boolean,
  cle: (e: T) => string,
): T[] {
  if (!memoirePlusRecente) return [...stockes];
  const parCle = new Map(enMemoire.map((e) => [cle(e), e]));
  const repris = stockes.map((e) => parCle.get(cle(e)) ?? e);
  const connus = new Set(stockes.map(cle));
  return [...repris, ...enMemoire.filter((e) => !connus.has(cle(e)))];
}

/** A conflict is one account's on one record. */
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
  /** The last write of each list failed: this page holds entries storage does not. */
  private fileNonStockee = false;
  private conflitsNonStockes = false;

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
      selonStockage(lireFile(this.local), enMemoire.file, this.fileNonStockee, (o) => o.op_uuid).map((o) =>
        marquer(o, compte),
      ),
    );
    const conflits = this.garderConflits(
      selonStockage(lireConflits(this.local), enMemoire.conflits, this.conflitsNonStockes, cleConflit).map(
        (c) => marquer(c, compte),
      ),
    );
    const refus = lireRefus(this.local);
    const adoptes = refus.map((r) =>
      r.operation.compte === undefined ? { ...r, operation: { ...r.operation, compte } } : r,
    );
    if (refus.some((r) => r.operation.compte === undefined)) ecrireRefus(this.local, adoptes);
    const refusees = adoptes.filter((r) => !autreCompte(r.operation.compte, compte));
    return { file, conflits, refusees } satisfies AttentesCompte;
  }

  /**
   * Another tab of this browser wrote under `cle` (null: storage was cleared): what storage holds now, split
   * as at sign-in but without marking or writing anything, so that this page's next write keeps the other
   * tab's work. Entries this page already holds keep their objects (the dialog settles a conflict by its
   * identity, and each queued change's text is made once).
   */
  relire(
    cle: string | null,
    enMemoire: { file: readonly OperationFile[]; conflits: readonly Conflit[] },
  ): Partial<AttentesCompte> {
    const relu: { -readonly [K in keyof AttentesCompte]?: AttentesCompte[K] } = {};
    if (cle === null || cle === CLE_FILE_HORS_LIGNE) {
      const connues = [...this.file, ...enMemoire.file];
      const parId = new Map(connues.map((o) => [o.op_uuid, o]));
      const tout = selonStockage(lireFile(this.local), connues, this.fileNonStockee, (o) => o.op_uuid);
      const { siennes, ailleurs } = separer(
        tout.map((o) => {
          // A change's content never varies under one op_uuid; only the queue's marks may.
          const connue = parId.get(o.op_uuid);
          return connue && connue.force === o.force && connue.compte === o.compte ? connue : o;
        }),
        this.compte,
      );
      this.file = ailleurs;
      relu.file = siennes;
    }
    if (cle === null || cle === CLE_CONFLITS_WIFI) {
      const connus = [...this.conflits, ...enMemoire.conflits];
      const parCle = new Map(connus.map((c) => [cleConflit(c), c]));
      const tout = selonStockage(lireConflits(this.local), connus, this.conflitsNonStockes, cleConflit);
      const { siennes, ailleurs } = separer(
        tout.map((c) => {
          const connu = parCle.get(cleConflit(c));
          return connu && memesVersions(connu, c) ? connu : c;
        }),
        this.compte,
      );
      this.conflits = ailleurs;
      relu.conflits = siennes;
    }
    if (cle === null || cle === CLE_REFUS_WIFI)
      relu.refusees = lireRefus(this.local).filter((r) => !autreCompte(r.operation.compte, this.compte));
    return relu;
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
    const { siennes, ailleurs } = separer(file, this.compte);
    if (ailleurs.length > 0) this.file = [...this.file, ...ailleurs];
    this.fileNonStockee = !ecrireFile(this.local, [...this.file, ...siennes]);
    return siennes;
  }

  /** Whether the conflicts could be stored as well: a conflict only in memory is lost with the tab. */
  get conflitsStockes(): boolean {
    return !this.conflitsNonStockes;
  }

  garderConflits(conflits: readonly Conflit[]): Conflit[] {
    const { siennes, ailleurs } = separer(conflits, this.compte);
    if (ailleurs.length > 0) this.conflits = [...this.conflits, ...ailleurs];
    this.conflitsNonStockes = !ecrireConflits(this.local, [...this.conflits, ...siennes]);
    return siennes;
  }

  /**
   * New refusals after those shown, laid over what storage holds now (another tab may have stored some
   * meanwhile). Those of other accounts are stored, not shown. `garde` is false when storage refused them:
   * their changes must then stay queued.
   */
  ajouterRefus(nouveaux: readonly ChangementRefuse[], affichees: readonly ChangementRefuse[]) {
    const ailleurs = (r: ChangementRefuse) => autreCompte(r.operation.compte, this.compte);
    const stockes = lireRefus(this.local);
    const connus = new Set(nouveaux.map((r) => r.operation.op_uuid));
    const siens = [...stockes.filter((r) => !ailleurs(r)), ...affichees].filter((r) => {
      if (connus.has(r.operation.op_uuid)) return false;
      connus.add(r.operation.op_uuid);
      return true;
    });
    const refusees = [...siens, ...nouveaux.filter((r) => !ailleurs(r))];
    const garde = ecrireRefus(this.local, [...[...stockes, ...nouveaux].filter(ailleurs), ...refusees]);
    return { refusees, garde };
  }

  /** The refusals this page showed are closed; those another tab or account stored since stay. */
  fermerRefus(affichees: readonly ChangementRefuse[]): void {
    const vus = new Set(affichees.map((r) => r.operation.op_uuid));
    ecrireRefus(
      this.local,
      lireRefus(this.local).filter((r) => !vus.has(r.operation.op_uuid)),
    );
  }

  /** A conflict settled after its session ended: it leaves the set-aside ones too. Returns the session's own. */
  retirerConflit(conflit: Conflit, siens: readonly Conflit[]): Conflit[] {
    const cle = cleConflit(conflit);
    this.conflits = this.conflits.filter((c) => cleConflit(c) !== cle);
    return this.garderConflits(siens.filter((c) => cleConflit(c) !== cle));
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

/**
 * New conflicts after the pending ones, marked with the signed-in account when they have no mark: a record's
 * newer conflict replaces its older one (a change met again after its conflict could not be stored). `siens`
 * tells whether any is the signed-in account's.
 */
export function poserConflits(
  existants: readonly Conflit[],
  nouveaux: readonly Conflit[],
  compte: string | undefined,
): { readonly conflits: Conflit[]; readonly siens: boolean } {
  const marques = nouveaux.map((c) => marquer(c, compte));
  const remplaces = new Set(marques.map(cleConflit));
  return {
    conflits: [...existants.filter((c) => !remplaces.has(cleConflit(c))), ...marques],
    siens: marques.some((c) => !autreCompte(c.compte, compte)),
  };
}
