// The collaborator's offline queue: changes made while the owner's device could not be reached, kept in local
// storage so they survive closing the browser, and laid over the received tables so the screens show them.
import type { Enregistrement } from '../../engine/types';
import { estObjet } from '../../platform/lecture-externe';

export const CLE_FILE_HORS_LIGNE = 'dorven-wifi-offline-queue';

export interface OperationFile {
  readonly op_uuid: string;
  readonly type: 'upsert' | 'delete';
  readonly table: string;
  readonly record?: Enregistrement;
  readonly id?: string;
  readonly base_version?: number;
  readonly cree_le: string;
  /** A local version kept after a conflict: resent over the owner's newer one. */
  readonly force?: boolean;
  /**
   * The `id` of the account that made the change: only that account's session sends it. Entries stored
   * before this mark existed have none and are taken by the next account to sign in.
   */
  readonly compte?: string;
}

export type TablesRecues = Readonly<Record<string, readonly Enregistrement[]>>;

function texteNonVide(v: unknown): v is string {
  return typeof v === 'string' && v !== '';
}

/** One stored entry as an operation, or undefined when it could not be sent as it is. */
export function lireOperation(brut: unknown): OperationFile | undefined {
  if (!estObjet(brut) || !texteNonVide(brut.op_uuid) || !texteNonVide(brut.table)) return undefined;
  const commun = {
    op_uuid: brut.op_uuid,
    table: brut.table,
    cree_le: typeof brut.cree_le === 'string' ? brut.cree_le : '',
    ...(brut.force === true ? { force: true } : {}),
    ...(texteNonVide(brut.compte) ? { compte: brut.compte } : {}),
  };
  if (brut.type === 'upsert' && estObjet(brut.record) && texteNonVide(brut.record.id)) {
    const base = brut.base_version;
    return {
      ...commun,
      type: 'upsert',
      record: brut.record as Enregistrement,
      ...(typeof base === 'number' && Number.isInteger(base) && base >= 0 ? { base_version: base } : {}),
    };
  }
  if (brut.type === 'delete' && texteNonVide(brut.id)) return { ...commun, type: 'delete', id: brut.id };
  return undefined;
}

/** The stored queue; unreadable storage or a malformed text count as an empty queue. */
export function lireFile(stockage: Storage): OperationFile[] {
  try {
    const brut: unknown = JSON.parse(stockage.getItem(CLE_FILE_HORS_LIGNE) ?? '[]');
    if (!Array.isArray(brut)) return [];
    return brut.map(lireOperation).filter((o): o is OperationFile => o !== undefined);
  } catch {
    return [];
  }
}

/**
 * Each queued operation's JSON, made once: the stored queue is one text under one key, so every change writes
 * it whole, but the records inside it are not serialised again each time.
 */
const textesOperations = new WeakMap<OperationFile, string>();

function texteOperation(o: OperationFile): string {
  let texte = textesOperations.get(o);
  if (texte === undefined) {
    texte = JSON.stringify(o);
    textesOperations.set(o, texte);
  }
  return texte;
}

/** False when storage refused the write: the queue in memory is still sent while the page stays open. */
export function ecrireFile(stockage: Storage, file: readonly OperationFile[]): boolean {
  try {
    if (file.length === 0) stockage.removeItem(CLE_FILE_HORS_LIGNE);
    else stockage.setItem(CLE_FILE_HORS_LIGNE, `[${file.map(texteOperation).join(',')}]`);
    return true;
  } catch {
    return false;
  }
}

/** Queues an operation: one with the same `op_uuid` is replaced, and the new one goes to the end. */
export function ajouterOperation(file: readonly OperationFile[], operation: OperationFile): OperationFile[] {
  return [...file.filter((o) => o.op_uuid !== operation.op_uuid), operation];
}

/** The queue without the operations that write or delete one record. */
export function sansOperationsFiche(
  file: readonly OperationFile[],
  table: string,
  id: string,
): OperationFile[] {
  return file.filter((o) => o.table !== table || (o.type === 'upsert' ? o.record?.id : o.id) !== id);
}

/** The record id an operation writes or deletes. */
export function idOperation(o: OperationFile): string | undefined {
  return o.type === 'upsert' ? o.record?.id : o.id;
}

/**
 * One table with operations laid over it in order: a queued upsert replaces the records with its id or is put
 * first; a queued delete removes the records with its id. One pass over the table and one over the operations,
 * through an index by id, whatever the length of either.
 */
function superposerTable(
  recues: readonly Enregistrement[],
  operations: readonly OperationFile[],
): Enregistrement[] {
  if (operations.length === 0) return [...recues];
  const lignes: (Enregistrement | undefined)[] = [...recues];
  /** Id → positions in `lignes` (the received table may repeat an id), or in `devant` as ~position. */
  const positions = new Map<string, number[]>();
  recues.forEach((e, i) => {
    const liste = positions.get(e.id);
    if (liste) liste.push(i);
    else positions.set(e.id, [i]);
  });
  const devant: (Enregistrement | undefined)[] = [];
  for (const o of operations) {
    const id = idOperation(o);
    if (id === undefined) continue;
    const places = positions.get(id);
    if (o.type === 'delete') {
      for (const p of places ?? []) {
        if (p >= 0) lignes[p] = undefined;
        else devant[~p] = undefined;
      }
      positions.delete(id);
    } else if (o.record) {
      if (places) {
        for (const p of places) {
          if (p >= 0) lignes[p] = o.record;
          else devant[~p] = o.record;
        }
      } else {
        positions.set(id, [~devant.length]);
        devant.push(o.record);
      }
    }
  }
  const resultat: Enregistrement[] = [];
  for (let i = devant.length - 1; i >= 0; i--) {
    const e = devant[i];
    if (e) resultat.push(e);
  }
  for (const e of lignes) if (e) resultat.push(e);
  return resultat;
}

/** The tables as the collaborator should see them: each received table with the queue laid over it. */
export function superposerFile(
  recues: TablesRecues,
  file: readonly OperationFile[],
  tables: readonly string[],
): Record<string, Enregistrement[]> {
  const parTable = new Map<string, OperationFile[]>();
  for (const o of file) {
    const liste = parTable.get(o.table);
    if (liste) liste.push(o);
    else parTable.set(o.table, [o]);
  }
  const resultat: Record<string, Enregistrement[]> = {};
  for (const table of tables)
    resultat[table] = superposerTable(recues[table] ?? [], parTable.get(table) ?? []);
  return resultat;
}

/**
 * The shown tables with one more operation laid over them: only its table is copied, so a change made
 * offline costs the same with one or a thousand operations already queued.
 */
export function poserOperation(
  affichees: TablesRecues,
  operation: OperationFile,
): Record<string, readonly Enregistrement[]> {
  const table = affichees[operation.table];
  if (table === undefined) return { ...affichees };
  const id = idOperation(operation);
  let lignes: readonly Enregistrement[];
  if (operation.type === 'delete') lignes = table.filter((e) => e.id !== id);
  else if (!operation.record) lignes = table;
  else if (!table.some((e) => e.id === id)) lignes = [operation.record, ...table];
  else {
    const record = operation.record;
    lignes = table.map((e) => (e.id === id ? record : e));
  }
  return { ...affichees, [operation.table]: lignes };
}

/** Dashboard counts over the shown tables: training records are never counted. */
export function compterTables(
  tables: TablesRecues,
  modules: readonly { readonly id: string; readonly table: string }[],
): Record<string, number> {
  const comptes: Record<string, number> = {};
  for (const m of modules)
    comptes[m.id] = (tables[m.table] ?? []).filter((e) => e.est_formation !== true).length;
  return comptes;
}

/**
 * The shown tables once another tab changed the queue from `avant` to `apres`: its new changes laid over
 * them. When some left it (sent or dropped there), what is shown stays as it is and `relire` asks for the
 * owner's tables, which then replace it: an accepted change never vanishes until they come.
 */
export function suivreFile(
  affichees: TablesRecues,
  avant: readonly OperationFile[],
  apres: readonly OperationFile[],
): { readonly tables: TablesRecues; readonly relire: boolean } {
  const connues = new Set(avant.map((o) => o.op_uuid));
  const restantes = new Set(apres.map((o) => o.op_uuid));
  return {
    tables: apres.filter((o) => !connues.has(o.op_uuid)).reduce<TablesRecues>(poserOperation, affichees),
    relire: avant.some((o) => !restantes.has(o.op_uuid)),
  };
}
