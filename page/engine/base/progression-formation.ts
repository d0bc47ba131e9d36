// The `formation` table: the learners' progress rows, written outside the journal and the synchronisation
// since they describe the device's users rather than the registers.
import { MODULES } from '../../definition';
import { base } from './base-dorven';
import { lireEnregistrements } from './enregistrements';

/** Every stored progress row as it is; the training rules check each member. */
export function lireProgressionsFormation(): Promise<unknown[]> {
  return base().formation.toArray();
}

/** Replaces the learner's row for one module. */
export async function ecrireProgressionFormation(fiche: { readonly id: string }): Promise<void> {
  await base().formation.put({ ...fiche });
}

/** Per module id, the number of training records written so far. */
export async function compterFichesFormation(): Promise<Record<string, number>> {
  const comptes: Record<string, number> = {};
  for (const module of MODULES) {
    const lignes = await lireEnregistrements(module.table);
    comptes[module.id] = lignes.filter((e) => e.est_formation === true).length;
  }
  return comptes;
}
