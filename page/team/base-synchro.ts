// The owner's sync over the page database: what `SynchroMaitre` reads and writes, wired to the record
// operations, the team storage and the stored batch of pulled changes.
import { MODULES } from '../definition';
import { base } from '../engine/base/base-dorven';
import { generationChangements } from '../engine/base/changements';
import {
  ecrireEnregistrement,
  lireEnregistrements,
  supprimerEnregistrements,
} from '../engine/base/enregistrements';
import {
  CLE_CONFLITS,
  CLE_INVITATIONS_EQUIPE,
  ecrireMeta,
  lireComptesBruts,
  lireMeta,
  stockerComptes,
} from '../engine/base/equipe-stockee';
import { ajouterJournal } from '../engine/base/journal';
import {
  ecarterDuLot,
  elaguerLot,
  lireEcartes,
  lireLot,
  marquerTraite,
  noterEssai,
  stockerLot,
} from '../engine/base/lot-tire';
import { lireStructure } from '../engine/base/structure-stockee';
import { lireTombstones } from '../engine/base/tombstones';
import type { Enregistrement } from '../engine/types';
import type { MutationWifi } from '../platform/statut-wifi';
import { normaliserInvitations, type Invitation } from './invitations';
import { construireSnapshot } from './snapshot';
import type { BaseSynchro } from './dependances-synchro';

export async function lireTablesPubliables(): Promise<Record<string, Enregistrement[]>> {
  const tables: Record<string, Enregistrement[]> = {};
  for (const m of MODULES) tables[m.table] = await lireEnregistrements(m.table);
  return tables;
}

/** `enMemoire`: the invitation list published when none is stored yet. */
export async function construireSnapshotStocke(enMemoire: readonly Invitation[] = []): Promise<string> {
  const [structure, comptes, stockees, tables, tombstones] = await Promise.all([
    lireStructure(),
    lireComptesBruts(),
    lireMeta(CLE_INVITATIONS_EQUIPE),
    lireTablesPubliables(),
    lireTombstones(),
  ]);
  const invitations = stockees === undefined ? enMemoire : normaliserInvitations(stockees);
  return construireSnapshot({ structure, comptes, invitations, tables, tombstones });
}

/** Nothing left to delete: the record is gone and its marker is stored. */
async function dejaSupprime(table: string, id: string): Promise<boolean> {
  const [fiche, marqueurs] = await Promise.all([base().tableModule(table).get(id), lireTombstones()]);
  return fiche === undefined && marqueurs.some((m) => m.table === table && m.id === id);
}

async function appliquerMutation(mutation: MutationWifi): Promise<void> {
  if (mutation.type === 'upsert') {
    // Idempotent on `op_uuid`: a write the page made just before closing is not made twice.
    await ecrireEnregistrement(mutation.table, { ...mutation.record }, mutation.utilisateur, false);
  } else if (!(await dejaSupprime(mutation.table, mutation.id))) {
    // The same for a delete, which has no write id of its own.
    await supprimerEnregistrements(mutation.table, [mutation.id], mutation.utilisateur);
  }
}

export function baseSynchroStockee(): BaseSynchro {
  return {
    lireInvitations: () => lireMeta(CLE_INVITATIONS_EQUIPE),
    ecrireInvitations: (invitations, publiees) => ecrireMeta(CLE_INVITATIONS_EQUIPE, invitations, publiees),
    lireConflits: () => lireMeta(CLE_CONFLITS),
    // Pending conflicts are the owner's own business: they change nothing published.
    ecrireConflits: (conflits) => ecrireMeta(CLE_CONFLITS, conflits, false),
    lireEcartes,
    lireComptes: lireComptesBruts,
    stockerComptes,
    construireSnapshot: construireSnapshotStocke,
    journal: ajouterJournal,
    appliquer: appliquerMutation,
    stockerLot,
    lireLot,
    marquerTraite,
    noterEssai,
    ecarter: ecarterDuLot,
    elaguerLot,
    generation: generationChangements,
  };
}
