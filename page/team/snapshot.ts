// The snapshot the LAN server serves to collaborators, built from values read elsewhere.
import { APPLICATION, MODULES } from '../definition';
import type { Structure } from '../engine/structure';
import type { Enregistrement, Tombstone } from '../engine/types';
import type { Invitation } from './invitations';
import { horsFormation } from './paquet-sync';

export interface DonneesSnapshot {
  readonly structure: Structure;
  /** Complete rows, salts and hashes included: the server checks logins with them and never sends them on. */
  readonly comptes: readonly unknown[];
  readonly invitations: readonly Invitation[];
  readonly tables: Readonly<Record<string, readonly Enregistrement[]>>;
  readonly tombstones: readonly Tombstone[];
}

export function construireSnapshot(donnees: DonneesSnapshot): string {
  return JSON.stringify({
    app_nom: APPLICATION.nom,
    app_version: APPLICATION.version,
    identifiant_paquet: APPLICATION.identifiantPaquet,
    structure: donnees.structure,
    comptes: donnees.comptes,
    invitations: donnees.invitations,
    tables: Object.fromEntries(MODULES.map((m) => [m.table, horsFormation(donnees.tables[m.table] ?? [])])),
    tombstones: donnees.tombstones,
  });
}
