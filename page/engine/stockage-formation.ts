// Where the training screen keeps the learners' progress. The owner's device keeps it in the local database;
// a collaborator's browser has none, so its progress lives in memory for the visit, beside the training
// records of that visit, and is never sent.
import { MODULES } from '../definition';
import type { BaseFiches } from './base-memoire';

export interface StockageFormation {
  /** Every stored progress row as it is; the training rules check each member. */
  lireProgressions(): Promise<unknown[]>;
  /** Replaces the learner's row for one module. */
  ecrireProgression(fiche: { readonly id: string }): Promise<void>;
  /** Per module id, the number of training records written so far. */
  compterFiches(): Promise<Record<string, number>>;
}

/** Progress held in memory, counting the training records of the given in-memory records. */
export function stockageFormationMemoire(fiches: BaseFiches): StockageFormation {
  const progressions = new Map<string, Record<string, unknown>>();
  return {
    lireProgressions: async () => [...progressions.values()].map((p) => ({ ...p })),
    async ecrireProgression(fiche) {
      progressions.set(fiche.id, { ...fiche });
    },
    async compterFiches() {
      const comptes: Record<string, number> = {};
      for (const module of MODULES) {
        const lignes = await fiches.lire(module.table);
        comptes[module.id] = lignes.filter((e) => e.est_formation === true).length;
      }
      return comptes;
    },
  };
}
