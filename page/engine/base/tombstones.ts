// Deletion markers in the `meta` table, and their application to the module tables.
import { moduleParTable } from '../../definition';
import { base } from './base-dorven';
import { noterTablesModifiees } from './cache-tables';
import { signalerChangement } from './changements';
import { enFile } from './file-ecriture';
import { CLE_TOMBSTONES, fusionnerListes, normaliserTombstones } from '../fusion-tombstones';
import { ajouterJournal } from './journal';
import type { Tombstone } from '../types';

/** The stored list; must run inside a transaction covering `meta` when the caller writes it back. */
export async function lireTombstonesStockes(): Promise<Tombstone[]> {
  const ligne = await base().meta.get(CLE_TOMBSTONES);
  return normaliserTombstones(ligne?.valeur);
}

export async function stockerTombstones(liste: Tombstone[]): Promise<void> {
  await base().meta.put({ cle: CLE_TOMBSTONES, valeur: liste });
}

export function lireTombstones(): Promise<Tombstone[]> {
  return lireTombstonesStockes();
}

export function fusionnerTombstones(liste: readonly Tombstone[]): Promise<Tombstone[]> {
  const ajoutes = normaliserTombstones(liste);
  return enFile(() =>
    base().transaction('rw', base().meta, async () => {
      const fusion = fusionnerListes(await lireTombstonesStockes(), ajoutes);
      await stockerTombstones(fusion);
      return fusion;
    }),
  ).then((fusion) => {
    signalerChangement();
    return fusion;
  });
}

/**
 * Deletes the records named by markers received from elsewhere. Markers for tables the definition does not
 * declare are not applied but are kept in the stored list, so they still travel to other devices.
 */
export async function appliquerTombstones(liste: readonly Tombstone[], utilisateur: string): Promise<number> {
  const marqueurs = normaliserTombstones(liste);
  if (marqueurs.length === 0) return 0;
  const db = base();
  let supprimes = 0;
  const modifiees = new Set<string>();
  try {
    for (const m of marqueurs) {
      if (!moduleParTable(m.table) || m.id === '') continue;
      const table = db.tableModule(m.table);
      if ((await table.get(m.id)) !== undefined) {
        modifiees.add(m.table);
        await table.delete(m.id);
        supprimes += 1;
      }
    }
  } finally {
    // Each delete has committed on its own by now, even when a later one failed.
    noterTablesModifiees(db, [...modifiees]);
  }
  await fusionnerTombstones(marqueurs);
  if (supprimes > 0) await ajouterJournal(utilisateur, 'SYNC_TOMBSTONES', 'sync_locale', `nb=${supprimes}`);
  return supprimes;
}
