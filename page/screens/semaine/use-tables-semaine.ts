// The registers "Ma semaine" reads, in the current mode: the local database (or a collaborator's training
// records), or the tables received from the owner's device. Commits made elsewhere (a form, a pull from a
// collaborator, another window) are read again.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { BaseFiches } from '../../engine/base-memoire';
import { ecouterTablesModifiees } from '../../engine/base/cache-tables';
import { lireEnregistrements } from '../../engine/base/enregistrements';
import type { Enregistrement } from '../../engine/types';
import {
  REGISTRE_EPREUVES,
  REGISTRE_MATIERES,
  REGISTRE_NOTES,
  REGISTRE_REVISIONS,
  type TablesObjectif,
} from '../../objectif/registres';
import { tablesDuMode } from '../../semaine/elements-semaine';

export const TABLES_SEMAINE = [REGISTRE_MATIERES, REGISTRE_REVISIONS, REGISTRE_NOTES, REGISTRE_EPREUVES].map(
  (m) => m.table,
);

export interface LectureSemaine {
  /** Null until the first read has finished. */
  readonly tables: TablesObjectif | null;
  readonly echec: boolean;
  relire(): Promise<void>;
}

/** Reads spaced by at least this much when commits arrive in a burst (examples being loaded). */
const DELAI_RELECTURE_MS = 300;

/** Never rejects: a failed read is a failed result. */
async function lireTablesDuMode(
  base: BaseFiches | undefined,
  formation: boolean,
): Promise<{ tables: TablesObjectif; echec: boolean }> {
  try {
    const lire = base?.lire ?? lireEnregistrements;
    const lues = await Promise.all(TABLES_SEMAINE.map(async (t) => [t, await lire(t)] as const));
    return { tables: tablesDuMode(Object.fromEntries(lues), formation), echec: false };
  } catch {
    return { tables: {}, echec: true };
  }
}

export function useTablesSemaine(
  formation: boolean,
  tablesExternes: Readonly<Record<string, readonly Enregistrement[]>> | undefined,
  base: BaseFiches | undefined,
  actualisation?: unknown,
): LectureSemaine {
  const [lecture, setLecture] = useState<{ tables: TablesObjectif | null; echec: boolean }>({
    tables: null,
    echec: false,
  });
  const generation = useRef(0);
  const externes = tablesExternes && !formation ? tablesExternes : undefined;

  // The received tables are followed through their own changes; only the database is read.
  const recues = useMemo(
    () => (externes ? tablesDuMode(externes as TablesObjectif, formation) : null),
    [externes, formation],
  );

  const relire = useCallback(async () => {
    if (externes) return;
    const numero = ++generation.current;
    const lue = await lireTablesDuMode(base, formation);
    if (numero === generation.current) setLecture(lue);
  }, [externes, base, formation]);

  useEffect(() => {
    if (externes) return undefined;
    let actif = true;
    const numero = ++generation.current;
    void lireTablesDuMode(base, formation).then(
      (lue) => actif && numero === generation.current && setLecture(lue),
    );
    return () => {
      actif = false;
    };
  }, [externes, base, formation, actualisation]);

  useEffect(() => {
    if (externes) return undefined;
    let attente: number | null = null;
    const arreter = ecouterTablesModifiees((tables) => {
      if (attente !== null || !tables.some((t) => TABLES_SEMAINE.includes(t))) return;
      attente = window.setTimeout(() => {
        attente = null;
        void relire();
      }, DELAI_RELECTURE_MS);
    });
    return () => {
      arreter();
      if (attente !== null) window.clearTimeout(attente);
    };
  }, [externes, relire]);

  return recues ? { tables: recues, echec: false, relire } : { ...lecture, relire };
}
