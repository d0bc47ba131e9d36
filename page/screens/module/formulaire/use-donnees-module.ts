import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { DefinitionModule } from '../../../definition';
import type { BaseFiches } from '../../../engine/base-memoire';
import { ecouterTablesModifiees } from '../../../engine/base/cache-tables';
import { lireEnregistrements } from '../../../engine/base/enregistrements';
import { enregistrementsDuMode, tablesReferencees } from '../../../engine/formulaire-valeurs';
import type { Enregistrement } from '../../../engine/types';

export interface DonneesModule {
  /** The module's records of the current mode, most recently modified first. */
  readonly enregistrements: readonly Enregistrement[];
  /** Records of every table the module's reference fields point to, same mode. */
  readonly references: Readonly<Record<string, readonly Enregistrement[]>>;
  /** False until the first load has finished. */
  readonly charge: boolean;
  /** The module's own table could not be read. */
  readonly echec: boolean;
}

const VIDE: DonneesModule = { enregistrements: [], references: {}, charge: false, echec: false };

/**
 * Writes made while the screen is open but not by it (examples still being loaded, another window, a long
 * import) are read again at most this often, however many commits arrive meanwhile.
 */
const DELAI_RELECTURE_MS = 400;

/**
 * Loads a module's records and reference lists: from the local database, or, for a collaborator outside
 * training mode, from the tables received from the owner's device (reloaded whenever those change).
 */
export function useDonneesModule(
  config: DefinitionModule,
  formation: boolean,
  tablesExternes: Readonly<Record<string, readonly Enregistrement[]>> | undefined,
  base?: BaseFiches,
  /** Any value that changes once records were written elsewhere (changes pulled from collaborators). */
  actualisation?: unknown,
): DonneesModule & { recharger(): Promise<void> } {
  const [donnees, setDonnees] = useState<DonneesModule>(VIDE);
  const generation = useRef(0);
  // A reload asked by a save must read the tables as they are then, not as they were when the form opened.
  const tablesRef = useRef(tablesExternes);
  useLayoutEffect(() => {
    tablesRef.current = tablesExternes;
  }, [tablesExternes]);

  const relecture = useRef<number | null>(null);

  const recharger = useCallback(async () => {
    // Any read asked for until now is this one.
    if (relecture.current !== null) window.clearTimeout(relecture.current);
    relecture.current = null;
    const numero = ++generation.current;
    const tables = tablesRef.current;
    const lire = async (table: string): Promise<Enregistrement[]> =>
      tables && !formation
        ? enregistrementsDuMode(tables[table] ?? [], false)
        : enregistrementsDuMode(await (base?.lire ?? lireEnregistrements)(table), formation);
    let enregistrements: Enregistrement[] = [];
    let echec = false;
    try {
      enregistrements = await lire(config.table);
    } catch {
      echec = true;
    }
    const references: Record<string, Enregistrement[]> = {};
    for (const table of tablesReferencees(config)) {
      // A reference table that cannot be read only costs its suggestions.
      references[table] = await lire(table).catch(() => []);
    }
    // A later load has started meanwhile: its result is the one to keep.
    if (numero !== generation.current) return;
    setDonnees({ enregistrements, references, charge: true, echec });
  }, [config, formation, base]);

  useEffect(() => {
    void recharger();
  }, [recharger, tablesExternes, actualisation]);

  useEffect(() => {
    // A collaborator's tables come from the owner's device and are followed through `tablesExternes`.
    if (tablesExternes && !formation) return undefined;
    const lues = new Set([config.table, ...tablesReferencees(config)]);
    const arreter = ecouterTablesModifiees((tables) => {
      if (relecture.current !== null || !tables.some((t) => lues.has(t))) return;
      relecture.current = window.setTimeout(() => void recharger(), DELAI_RELECTURE_MS);
    });
    return () => {
      arreter();
      if (relecture.current !== null) window.clearTimeout(relecture.current);
      relecture.current = null;
    };
  }, [config, formation, tablesExternes, recharger]);

  return { ...donnees, recharger };
}
