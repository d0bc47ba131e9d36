// The stored organisation identity: read laid over the defaults, written together with its journal entry.
import { base } from './base-dorven';
import { signalerChangement } from './changements';
import { enFile } from './file-ecriture';
import { ajouterDansTransaction } from './journal';
import { CLE_STRUCTURE, normaliserStructure, type Structure } from '../structure';

export async function lireStructure(): Promise<Structure> {
  const ligne = await base().parametres.get(CLE_STRUCTURE);
  return normaliserStructure(ligne?.valeur);
}

/** Stores the identity and journals the change in one transaction, so neither exists without the other. */
export async function enregistrerStructure(structure: Structure, utilisateur: string): Promise<Structure> {
  const db = base();
  const propre = normaliserStructure(structure);
  await enFile(() =>
    db.transaction('rw', [db.parametres, db.journal], async () => {
      await db.parametres.put({ cle: CLE_STRUCTURE, valeur: propre });
      await ajouterDansTransaction({
        utilisateur,
        action: 'MAJ_PARAMETRES',
        cible: CLE_STRUCTURE,
        details: propre.nomOrganisme,
      });
    }),
  );
  signalerChangement();
  return propre;
}
