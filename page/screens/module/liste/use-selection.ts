// The selected record ids of a module list. Ids of records that are gone drop out; ids of records hidden by the
// search or the filter stay selected.
import { useCallback, useMemo, useState } from 'react';
import type { Enregistrement } from '../../../engine/types';
import { selectionGardee } from './etat-vue';

export interface Selection {
  readonly ids: ReadonlySet<string>;
  /** The header check box: every displayed row is selected (compared by count). */
  readonly toutCoche: boolean;
  readonly basculerLigne: (id: string) => void;
  readonly basculerTout: () => void;
}

export function useSelection(
  moduleId: string,
  retourDeVue: boolean,
  enregistrements: readonly Enregistrement[],
  lignes: readonly Enregistrement[],
  chargement: boolean,
): Selection {
  const [selection, setSelection] = useState<ReadonlySet<string>>(() =>
    retourDeVue ? selectionGardee(moduleId) : new Set(),
  );
  const ids = useMemo(() => {
    if (chargement || selection.size === 0) return selection;
    const presents = new Set(enregistrements.map((e) => e.id));
    return new Set([...selection].filter((id) => presents.has(id)));
  }, [selection, enregistrements, chargement]);

  const basculerLigne = useCallback((id: string) => {
    setSelection((actuelle) => {
      const suite = new Set(actuelle);
      if (!suite.delete(id)) suite.add(id);
      return suite;
    });
  }, []);
  const tousAffiches = ids.size === lignes.length;
  return {
    ids,
    toutCoche: lignes.length > 0 && tousAffiches,
    basculerLigne,
    basculerTout: () => setSelection(tousAffiches ? new Set() : new Set(lignes.map((e) => e.id))),
  };
}
