// The registers the objective reads: from the local database, or, for a collaborator, the tables received from
// the owner's device. Nothing here writes; the rules leave training and cancelled records out themselves.
import { useEffect, useState } from 'react';
import { lireEnregistrements } from '../../engine/base/enregistrements';
import type { Enregistrement } from '../../engine/types';
import {
  REGISTRE_EPREUVES,
  REGISTRE_MATIERES,
  REGISTRE_NOTES,
  REGISTRE_REVISIONS,
  type TablesObjectif,
} from '../../objectif/registres';

export type TablesRecues = Readonly<Record<string, readonly Enregistrement[]>>;

const TABLES = [REGISTRE_MATIERES, REGISTRE_REVISIONS, REGISTRE_NOTES, REGISTRE_EPREUVES].map((m) => m.table);

export interface LectureTables {
  /** Null until the first read has finished. */
  readonly tables: TablesObjectif | null;
  readonly echec: boolean;
}

/**
 * Reads the tables once per change of `tablesExternes` or of `actualisation` (any value that changes after the
 * records did, such as the shell's record counts).
 */
export function useTablesObjectif(tablesExternes?: TablesRecues, actualisation?: unknown): LectureTables {
  const [lecture, setLecture] = useState<LectureTables>({ tables: null, echec: false });

  useEffect(() => {
    if (tablesExternes) return undefined;
    let actif = true;
    Promise.all(TABLES.map(async (table) => [table, await lireEnregistrements(table)] as const)).then(
      (lues) => actif && setLecture({ tables: Object.fromEntries(lues), echec: false }),
      () => actif && setLecture({ tables: {}, echec: true }),
    );
    return () => {
      actif = false;
    };
  }, [tablesExternes, actualisation]);

  return tablesExternes ? { tables: tablesExternes, echec: false } : lecture;
}
