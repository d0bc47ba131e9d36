// Record operations held in memory only. A collaborator's browser never opens a local database, so its
// training records live here for the visit and are gone when the tab closes; none of them is ever sent.
import type { ValeursEnregistrement } from '../definition';
import { construireEnregistrement, identifiantsEcriture } from './enveloppe';
import type { SourcesBase } from './sources';
import type { Enregistrement } from './types';

/** The record operations a module screen needs when it does not use the local database. */
export interface BaseFiches {
  lire(table: string): Promise<Enregistrement[]>;
  ecrire(
    table: string,
    valeurs: ValeursEnregistrement,
    utilisateur: string,
    formation: boolean,
  ): Promise<Enregistrement>;
  supprimer(table: string, ids: readonly string[], utilisateur: string): Promise<number>;
}

export function baseMemoire(sources: SourcesBase): BaseFiches {
  const tables = new Map<string, Enregistrement[]>();
  const table = (nom: string) => tables.get(nom) ?? [];
  return {
    lire: async (nom) => [...table(nom)],
    async ecrire(nom, valeurs, _utilisateur, formation) {
      const ids = identifiantsEcriture(valeurs, sources.nouvelUuid);
      const lignes = table(nom);
      const stocke = lignes.find((e) => e.id === ids.id);
      const record = construireEnregistrement(stocke, valeurs, {
        ...ids,
        maintenant: sources.maintenant().toISOString(),
        formation,
      });
      tables.set(nom, [record, ...lignes.filter((e) => e.id !== ids.id)]);
      return record;
    },
    async supprimer(nom, ids) {
      const lignes = table(nom);
      const restantes = lignes.filter((e) => !ids.includes(String(e.id)));
      tables.set(nom, restantes);
      return lignes.length - restantes.length;
    },
  };
}
