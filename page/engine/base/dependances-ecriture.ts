// What a record screen needs to save or delete: the rules of `stockage-fiche` bound to the local database,
// or to the mutation sender for a LAN collaborator. Both paths take their time and identifiers from one
// source, so a record sent to the owner's device and one written locally are stamped by the same clock.
import type { BaseFiches } from '../base-memoire';
import {
  supprimerFiches,
  stockerFiche,
  stockerFiches,
  type EnvoyeurMutation,
  type FicheAStocker,
  type ResultatStockage,
  type ResultatSuppression,
} from '../stockage-fiche';
import { sourcesCourantes } from './base-dorven';
import { ecrireEnregistrement, ecrireEnregistrements, supprimerEnregistrements } from './enregistrements';

export interface ContexteEcriture {
  readonly utilisateur: string;
  readonly formation: boolean;
  /** Given only in collaborator mode. */
  readonly envoyeur?: EnvoyeurMutation;
  /** Record operations replacing the local database's (a collaborator's training records). */
  readonly base?: BaseFiches;
}

export interface EcrivainFiches {
  stocker(table: string, fiche: FicheAStocker): Promise<ResultatStockage>;
  /** Many records in order: one transaction for local writes, one change each for a collaborator. */
  stockerLot(table: string, fiches: readonly FicheAStocker[]): Promise<ResultatStockage[]>;
  supprimer(table: string, ids: readonly string[]): Promise<ResultatSuppression>;
}

export function ecrivainFiches(contexte: ContexteEcriture): EcrivainFiches {
  const { utilisateur, formation, envoyeur, base } = contexte;
  const commun = { utilisateur, formation, ...(envoyeur ? { envoyeur } : {}) };
  const dependances = (table: string) => {
    const sources = sourcesCourantes();
    return {
      ...commun,
      table,
      ecrireLocal: base?.ecrire ?? ecrireEnregistrement,
      maintenant: sources.maintenant,
      nouvelUuid: sources.nouvelUuid,
    };
  };
  return {
    stocker: (table, fiche) => stockerFiche(fiche, dependances(table)),
    // Training records of a collaborator live in memory, one write at a time.
    stockerLot: (table, fiches) =>
      stockerFiches(fiches, {
        ...dependances(table),
        ...(base ? {} : { ecrireLocalLot: ecrireEnregistrements }),
      }),
    supprimer: (table, ids) =>
      supprimerFiches(ids, { ...commun, table, supprimerLocal: base?.supprimer ?? supprimerEnregistrements }),
  };
}
