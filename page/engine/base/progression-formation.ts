// The `formation` table: the learners' progress rows, written outside the journal and the synchronisation
// since they describe the device's users rather than the registers.
import { MODULES } from '../../definition';
import type { StockageFormation } from '../stockage-formation';
import { base } from './base-dorven';
import { lireEnregistrements } from './enregistrements';

/** The owner's progress store: the local database's `formation` table and module tables. */
export const STOCKAGE_FORMATION_LOCAL: StockageFormation = {
  // Async so that a closed database rejects instead of throwing inside a render effect.
  async lireProgressions() {
    return base().formation.toArray();
  },
  async ecrireProgression(fiche) {
    await base().formation.put({ ...fiche });
  },
  async compterFiches() {
    const comptes: Record<string, number> = {};
    for (const module of MODULES) {
      const lignes = await lireEnregistrements(module.table);
      comptes[module.id] = lignes.filter((e) => e.est_formation === true).length;
    }
    return comptes;
  },
};
