// Loading and clearing the definition's example rows. Neither touches the deletion markers: examples are local
// conveniences, and clearing them must not tell other devices to delete anything.
import { MODULES } from '../../definition';
import { base, contexteBase } from './base-dorven';
import { noterTablesModifiees } from './cache-tables';
import { completerCalcules } from '../enveloppe';
import { ajouterJournal } from './journal';
import type { Enregistrement } from '../types';

/** Creates every example row that does not exist yet; returns the number created. */
export async function genererExemples(utilisateur: string): Promise<number> {
  const { db, sources } = contexteBase();
  const maintenant = sources.maintenant().toISOString();
  let crees = 0;
  const modifiees: string[] = [];
  try {
    for (const module of MODULES) {
      const table = db.tableModule(module.table);
      for (const [position, exemple] of module.exemples.entries()) {
        const id = `ex-${module.id}-${position + 1}`;
        if ((await table.get(id)) !== undefined) continue;
        const enregistrement: Enregistrement = {
          ...completerCalcules(module, exemple),
          id,
          op_uuid: `op-${id}`,
          version_enregistrement: 1,
          cree_le: maintenant,
          modifie_le: maintenant,
          est_exemple: true,
          est_formation: false,
        };
        await table.put(enregistrement);
        if (!modifiees.includes(module.table)) modifiees.push(module.table);
        crees += 1;
      }
    }
  } finally {
    // Each put has committed on its own by now, even when a later one failed.
    noterTablesModifiees(db, modifiees);
  }
  await ajouterJournal(utilisateur, 'GENERATION_EXEMPLES', 'tous_modules', `nb=${crees}`);
  return crees;
}

/** Deletes the records still flagged as examples; returns the number deleted. */
export async function effacerExemples(utilisateur: string): Promise<number> {
  const db = base();
  let supprimes = 0;
  const modifiees: string[] = [];
  try {
    for (const module of MODULES) {
      const table = db.tableModule(module.table);
      const ids = (await table.toArray()).filter((e) => e.est_exemple === true).map((e) => e.id);
      if (ids.length === 0) continue;
      modifiees.push(module.table);
      await table.bulkDelete(ids);
      supprimes += ids.length;
    }
  } finally {
    noterTablesModifiees(db, modifiees);
  }
  await ajouterJournal(utilisateur, 'EFFACEMENT_EXEMPLES', 'tous_modules', `nb=${supprimes}`);
  return supprimes;
}
