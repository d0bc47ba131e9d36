// Pure rules of the deletion-marker list: one marker per "{table}|{id}", first-entry order, last 2000 kept.
import type { Tombstone } from './types';

export const CLE_TOMBSTONES = 'tombstones_sync';
export const LIMITE_TOMBSTONES = 2000;

function cleMarqueur(m: Pick<Tombstone, 'table' | 'id'>): string {
  return `${m.table}|${m.id}`;
}

function texte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

/** Markers read from storage or received from elsewhere: anything that is not a list is an empty list. */
export function normaliserTombstones(valeur: unknown): Tombstone[] {
  if (!Array.isArray(valeur)) return [];
  return valeur
    .filter((m): m is Record<string, unknown> => typeof m === 'object' && m !== null)
    .map((m) => ({
      table: texte(m['table']),
      id: texte(m['id']),
      deleted_at: texte(m['deleted_at']),
      deleted_by: texte(m['deleted_by']),
    }));
}

/**
 * Stored markers first, then the given ones: a key already present keeps its place and takes the new values,
 * a new key is appended. Only the last `limite` markers in that order remain.
 */
export function fusionnerListes(
  stockes: readonly Tombstone[],
  ajoutes: readonly Tombstone[],
  limite = LIMITE_TOMBSTONES,
): Tombstone[] {
  const parCle = new Map<string, Tombstone>();
  for (const m of [...stockes, ...ajoutes]) parCle.set(cleMarqueur(m), m);
  const fusion = [...parCle.values()];
  return fusion.slice(Math.max(0, fusion.length - limite));
}

/** The list without the markers of one record, or null when it holds none. */
export function retirerMarqueurs(liste: readonly Tombstone[], table: string, id: string): Tombstone[] | null {
  const reste = liste.filter((m) => m.table !== table || m.id !== id);
  return reste.length === liste.length ? null : reste;
}
