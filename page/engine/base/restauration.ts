// Replacing the module tables and the organisation identity from a restored backup.
import { MODULES } from '../../definition';
import { base } from './base-dorven';
import { noterTablesModifiees } from './cache-tables';
import { enFile } from './file-ecriture';
import { ajouterDansTransaction } from './journal';
import { estObjet } from '../../platform/lecture-externe';

export interface ResultatRestauration {
  readonly tablesRestaurees: number;
  readonly lignesRestaurees: number;
  readonly structure: Record<string, unknown> | undefined;
}

/**
 * Every module table present as a list in the payload is emptied and refilled with its rows as they are; a
 * module missing from the payload keeps its table. The tables, the identity and the journal entry are written
 * in one transaction: a restore that fails partway (a row without an id, say) leaves everything as it was,
 * rather than a database mixing restored and old tables.
 */
export async function restaurerTables(donnees: unknown, utilisateur: string): Promise<ResultatRestauration> {
  const db = base();
  const charge = estObjet(donnees) ? donnees : {};
  const tables = MODULES.map((m) => db.tableModule(m.table));
  const restaurees = tables.filter((t) => Array.isArray(charge[t.name])).map((t) => t.name);
  return enFile(async () => {
    const resultat = await db.transaction('rw', [...tables, db.parametres, db.journal], async () => {
      let tablesRestaurees = 0;
      let lignesRestaurees = 0;
      for (const table of tables) {
        const lignes = charge[table.name];
        if (!Array.isArray(lignes)) continue;
        await table.clear();
        await table.bulkPut(lignes);
        tablesRestaurees += 1;
        lignesRestaurees += lignes.length;
      }
      const structure = estObjet(charge['structure']) ? charge['structure'] : undefined;
      if (structure) await db.parametres.put({ cle: 'structure', valeur: structure });
      await ajouterDansTransaction({
        utilisateur,
        action: 'RESTAURATION_SAUVEGARDE',
        cible: 'base_locale',
        details: `tables=${tablesRestaurees};lignes=${lignesRestaurees}`,
      });
      return { tablesRestaurees, lignesRestaurees, structure };
    });
    noterTablesModifiees(db, restaurees);
    return resultat;
  });
}
