// Storage of the team: accounts, the invitation list, pending conflicts, and the direct record writes of a
// package import or a conflict resolution (no journal entry of the record write, no marker removal).
import { base } from './base-dorven';
import { noterTablesModifiees } from './cache-tables';
import { signalerChangement } from './changements';
import type { Enregistrement } from '../types';

export const CLE_INVITATIONS_EQUIPE = 'invitations_equipe';
export const CLE_CONFLITS = 'conflits_en_attente';

export function lireComptesBruts(): Promise<Record<string, unknown>[]> {
  return base().comptes.toArray();
}

/** Stores whole account rows, replacing by `id`. */
export async function stockerComptes(comptes: readonly Record<string, unknown>[]): Promise<void> {
  if (comptes.length === 0) return;
  await base().comptes.bulkPut([...comptes]);
  signalerChangement();
}

export async function lireMeta(cle: string): Promise<unknown> {
  return (await base().meta.get(cle))?.valeur;
}

export async function ecrireMeta(cle: string, valeur: unknown, publie: boolean): Promise<void> {
  await base().meta.put({ cle, valeur });
  if (publie) signalerChangement();
}

/** Bulk writes of records as they are: versions, write ids and markers untouched. */
export async function stockerEnregistrementsTels(
  table: string,
  lignes: readonly Enregistrement[],
): Promise<void> {
  if (lignes.length === 0) return;
  const db = base();
  await db.tableModule(table).bulkPut([...lignes]);
  noterTablesModifiees(db, [table]);
}
