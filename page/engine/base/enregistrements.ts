// The record write and the bulk delete: one transaction each over the module table, the journal and the
// marker list, so a failure leaves no trace.
import type { ValeursEnregistrement } from '../../definition';
import { MODULES } from '../../definition';
import { base, contexteBase } from './base-dorven';
import { lireTableEnCache, noterEcriture, noterEcritures, noterSuppression } from './cache-tables';
import { construireEnregistrement, identifiantsEcriture } from '../enveloppe';
import { enFile } from './file-ecriture';
import { fusionnerListes, retirerMarqueurs } from '../fusion-tombstones';
import { ajouterDansTransaction, ajouterLotDansTransaction, type NouvelleEntree } from './journal';
import { lireTombstonesStockes, stockerTombstones } from './tombstones';
import type { Enregistrement } from '../types';

/**
 * Writes one record, idempotently on its write id (`op_uuid`): a write already applied returns the stored record
 * unchanged. In training mode nothing is journalled and deletion markers are left alone.
 */
export async function ecrireEnregistrement(
  table: string,
  valeurs: ValeursEnregistrement,
  utilisateur: string,
  formation = false,
): Promise<Enregistrement> {
  const { db, sources } = contexteBase();
  const tableModule = db.tableModule(table);
  const maintenant = sources.maintenant().toISOString();
  const identifiants = identifiantsEcriture(valeurs, sources.nouvelUuid);
  return enFile(async () => {
    let ecrit: Enregistrement | undefined;
    const resultat = await db.transaction('rw', [tableModule, db.journal, db.meta], async () => {
      const stocke = await tableModule.get(identifiants.id);
      if (stocke && stocke.op_uuid === identifiants.opUuid) return stocke;
      const enregistrement = construireEnregistrement(stocke, valeurs, {
        ...identifiants,
        maintenant,
        formation,
      });
      await tableModule.put(enregistrement);
      if (!formation) {
        const sansMarqueur = retirerMarqueurs(await lireTombstonesStockes(), table, identifiants.id);
        if (sansMarqueur) await stockerTombstones(sansMarqueur);
        await ajouterDansTransaction({
          utilisateur,
          action: stocke ? 'MODIFICATION' : 'CREATION',
          cible: `${table}:${identifiants.id}`,
          details: `version=${enregistrement.version_enregistrement}`,
        });
      }
      ecrit = enregistrement;
      return enregistrement;
    });
    if (ecrit) noterEcriture(db, table, ecrit);
    return resultat;
  });
}

/**
 * Writes records in one transaction, with the rules of `ecrireEnregistrement` applied to each in order: every
 * record gets its version, its journal entry chained after the previous one, and its place in the cached
 * list. A list naming one id twice writes it twice, the second write seeing the first. Returns the stored
 * records in the order given. For large batches (a CSV import) that would otherwise pay one transaction each.
 */
export async function ecrireEnregistrements(
  table: string,
  liste: readonly ValeursEnregistrement[],
  utilisateur: string,
  formation = false,
): Promise<Enregistrement[]> {
  if (liste.length === 0) return [];
  const { db, sources } = contexteBase();
  const tableModule = db.tableModule(table);
  const maintenant = sources.maintenant().toISOString();
  const identifiants = liste.map((valeurs) => identifiantsEcriture(valeurs, sources.nouvelUuid));
  return enFile(async () => {
    const ecrits = new Map<string, Enregistrement>();
    const resultat = await db.transaction('rw', [tableModule, db.journal, db.meta], async () => {
      const stockes = await tableModule.bulkGet(identifiants.map((i) => i.id));
      const entrees: NouvelleEntree[] = [];
      const sortie = liste.map((valeurs, i) => {
        const ids = identifiants[i] as (typeof identifiants)[number];
        const stocke = ecrits.get(ids.id) ?? stockes[i];
        if (stocke && stocke.op_uuid === ids.opUuid) return stocke;
        const enregistrement = construireEnregistrement(stocke, valeurs, { ...ids, maintenant, formation });
        ecrits.set(ids.id, enregistrement);
        entrees.push({
          utilisateur,
          action: stocke ? 'MODIFICATION' : 'CREATION',
          cible: `${table}:${ids.id}`,
          details: `version=${enregistrement.version_enregistrement}`,
        });
        return enregistrement;
      });
      if (ecrits.size === 0) return sortie;
      await tableModule.bulkPut([...ecrits.values()]);
      if (!formation) {
        const marqueurs = await lireTombstonesStockes();
        const reste = marqueurs.filter((m) => m.table !== table || !ecrits.has(m.id));
        if (reste.length !== marqueurs.length) await stockerTombstones(reste);
        await ajouterLotDansTransaction(entrees);
      }
      return sortie;
    });
    noterEcritures(db, table, [...ecrits.values()]);
    return resultat;
  });
}

/** Deletes the given ids and leaves a marker for each, found or not; returns the number of ids given. */
export async function supprimerEnregistrements(
  table: string,
  ids: readonly string[],
  utilisateur: string,
): Promise<number> {
  if (ids.length === 0) return 0;
  const { db, sources } = contexteBase();
  const tableModule = db.tableModule(table);
  const deletedAt = sources.maintenant().toISOString();
  const cles = ids.map(String);
  await enFile(async () => {
    await db.transaction('rw', [tableModule, db.journal, db.meta], async () => {
      await tableModule.bulkDelete(cles);
      const marqueurs = cles.map((id) => ({ table, id, deleted_at: deletedAt, deleted_by: utilisateur }));
      await stockerTombstones(fusionnerListes(await lireTombstonesStockes(), marqueurs));
      await ajouterDansTransaction({
        utilisateur,
        action: 'SUPPRESSION_GROUPEE',
        cible: table,
        details: `nb=${ids.length}`,
      });
    });
    noterSuppression(db, table, cles);
  });
  return ids.length;
}

/**
 * Records of one table in key order, training records included (callers filter by mode). The array is the
 * caller's own; the records are shared with the cache and frozen.
 */
export async function lireEnregistrements(table: string): Promise<Enregistrement[]> {
  return [...(await lireTableEnCache(base(), table))];
}

/**
 * Per module id, the number of records that are not training records, examples included. Counting reads each
 * table through the cache, so the entry into a module that follows finds its table in memory.
 */
export async function compterEnregistrements(): Promise<Record<string, number>> {
  const db = base();
  const comptes: Record<string, number> = {};
  for (const module of MODULES) {
    const lignes = await lireTableEnCache(db, module.table);
    let nombre = 0;
    for (const e of lignes) if (e.est_formation !== true) nombre += 1;
    comptes[module.id] = nombre;
  }
  return comptes;
}
