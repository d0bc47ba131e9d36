// The import of a CSV file into a module, in two steps: `preparerImport` checks the role and reads the file into
// a preview, writing nothing; `executerImport` writes the records the user's choice keeps, in batches, in file
// order. The file reader and the batch write are passed in, so the owner's local write, a training write and a
// collaborator's changes all run these same rules.
import type { DefinitionModule, ValeursEnregistrement } from '../definition';
import {
  analyserImport,
  planifierImport,
  type AnalyseImport,
  type ChoixDoublons,
  type FicheImport,
  type ResultatAnalyse,
} from './analyse-import';
import { MESSAGE_ILLISIBLE, MESSAGE_IMPORT_REFUSE, messageBilan, messageProgression } from './messages-csv';

/**
 * Records written per batch. One transaction per record made an import of 10,000 rows last minutes; one
 * transaction for the whole file would hold every other write (a form saved meanwhile) until the end.
 */
export const TAILLE_LOT = 500;

export interface DependancesPreparation {
  readonly module: DefinitionModule;
  readonly peutEcrire: boolean;
  /** The file's bytes; called only once the role has been checked. */
  readonly lire: () => Promise<ArrayBuffer>;
  /** The records of the list the rows are added to, to find the references already present. */
  readonly existants: readonly ValeursEnregistrement[];
  readonly maintenant: () => Date;
}

/** The preview of an import, or the message saying why there is none. Writes nothing. */
export async function preparerImport(d: DependancesPreparation): Promise<ResultatAnalyse> {
  if (!d.peutEcrire) return { ok: false, message: MESSAGE_IMPORT_REFUSE };
  try {
    return analyserImport(d.module, await d.lire(), d.existants, d.maintenant());
  } catch {
    return { ok: false, message: MESSAGE_ILLISIBLE };
  }
}

export interface DependancesExecution {
  readonly module: DefinitionModule;
  /**
   * Writes one batch: one result per record, in order. A record refused (by the owner's device in collaborator
   * mode) is `{ ok: false }` and the import goes on; a rejection stops it.
   */
  readonly ecrireLot: (fiches: readonly FicheImport[]) => Promise<readonly { readonly ok: boolean }[]>;
  /** Called after each batch but the last. */
  readonly progression?: (message: string) => void;
}

export interface ResultatImport {
  readonly ok: boolean;
  readonly message: string;
  /** Records written, counted even when a later error stopped the import. */
  readonly importes: number;
}

export async function executerImport(
  d: DependancesExecution,
  analyse: AnalyseImport,
  choix: ChoixDoublons,
): Promise<ResultatImport> {
  const plan = planifierImport(d.module, analyse, choix);
  const total = plan.fiches.length;
  let ecrites = 0;
  let refusees = 0;
  try {
    for (let debut = 0; debut < total; debut += TAILLE_LOT) {
      const resultats = await d.ecrireLot(plan.fiches.slice(debut, debut + TAILLE_LOT));
      for (const resultat of resultats) {
        if (resultat.ok) ecrites += 1;
        else refusees += 1;
      }
      const faites = Math.min(debut + TAILLE_LOT, total);
      if (faites < total) d.progression?.(messageProgression(faites, total));
    }
  } catch {
    return { ok: false, message: MESSAGE_ILLISIBLE, importes: ecrites };
  }
  const message = messageBilan({
    ecrites,
    creees: plan.creees,
    misesAJour: plan.misesAJour,
    ignorees: plan.ignorees,
    inchangees: plan.inchangees,
    refusees,
    encodage: analyse.encodage,
    signalees: analyse.signalees,
  });
  return { ok: true, message, importes: ecrites };
}
