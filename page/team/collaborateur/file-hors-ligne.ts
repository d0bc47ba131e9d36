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

export function ecrireFile(stockage: Storage, file: readonly OperationFile[]): void {
  try {
    if (file.length === 0) stockage.removeItem(CLE_FILE_HORS_LIGNE);
    else stockage.setItem(CLE_FILE_HORS_LIGNE, JSON.stringify(file));
  } catch {
    // A failed write is dropped: the queue in memory is still sent while the page stays open.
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

/**
 * The tables as the collaborator should see them: each received table with the queue laid over it in order.
 * A queued upsert replaces the record with its id or is put first; a queued delete removes its id.
 */
export function superposerFile(
  recues: TablesRecues,
  file: readonly OperationFile[],
  tables: readonly string[],
): Record<string, Enregistrement[]> {
  const resultat: Record<string, Enregistrement[]> = {};
  for (const table of tables) {
    let lignes = [...(recues[table] ?? [])];
    for (const o of file) {
      if (o.table !== table) continue;
      if (o.type === 'delete') {
        lignes = lignes.filter((e) => e.id !== o.id);
      } else if (o.record) {
        const record = o.record;
        const i = lignes.findIndex((e) => e.id === record.id);
        if (i >= 0) lignes[i] = record;
        else lignes.unshift(record);
      }
    }
    resultat[table] = lignes;
  }
  return resultat;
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
