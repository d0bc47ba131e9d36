// The import of a CSV file into a module: the role check, the strict UTF-8 reading, then one write per data
// record, in file order, each awaited before the next. The file reader, the write and the clock are passed
// in, so the owner's local write, a training write and a collaborator's change all run these same rules.
import type { DefinitionModule } from '../definition';
import { afficherNombre } from '../engine/nombres';
import { lireFichierCsv, valeursLigne } from './lecture-csv';

export const MESSAGE_IMPORT_REFUSE = 'Rôle Lecteur : import CSV refusé.';
export const MESSAGE_AUCUNE_DONNEE = 'Le fichier CSV ne contient aucune donnée à importer.';
export const MESSAGE_ILLISIBLE =
  "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";

/** Rows written between two progress messages. */
export const PAS_PROGRESSION = 100;

export function messageImport(n: number): string {
  return `${n} ligne(s) importée(s) depuis le fichier CSV.`;
}

export function messageProgression(faites: number, total: number): string {
  const nombre = (n: number) => afficherNombre(n, 'entier', false);
  return `Import : ${nombre(faites)} / ${nombre(total)} lignes…`;
}

export interface DependancesImport {
  readonly module: DefinitionModule;
  readonly peutEcrire: boolean;
  /** The file's bytes; called only once the role has been checked. */
  readonly lire: () => Promise<ArrayBuffer>;
  /** The module view's record write; a refused record is `{ ok: false }`. */
  readonly stocker: (valeurs: Record<string, unknown>) => Promise<{ readonly ok: boolean }>;
  readonly maintenant: () => Date;
  /** Called every `PAS_PROGRESSION` rows of a file longer than that. */
  readonly progression?: (message: string) => void;
}

export interface ResultatImport {
  readonly ok: boolean;
  readonly message: string;
  /** Records written, counted even when a later error stopped the import. */
  readonly importes: number;
}

/**
 * Decodes the bytes as UTF-8, refusing any invalid sequence: a binary file or another encoding would otherwise
 * come through as replacement characters and turn into records made of noise.
 */
function decoderUtf8(octets: ArrayBuffer): string {
  return new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(octets);
}

export async function importerCsv(d: DependancesImport): Promise<ResultatImport> {
  if (!d.peutEcrire) return { ok: false, message: MESSAGE_IMPORT_REFUSE, importes: 0 };
  let importes = 0;
  try {
    const fichier = lireFichierCsv(d.module, decoderUtf8(await d.lire()));
    if (!fichier) return { ok: false, message: MESSAGE_AUCUNE_DONNEE, importes };
    // A header naming none of the module's fields is not this module's file: every row would become a record
    // holding nothing but automatic values.
    if (fichier.colonnes.every((champ) => champ === undefined)) {
      return { ok: false, message: MESSAGE_ILLISIBLE, importes };
    }
    const total = fichier.lignes.length;
    for (const [i, ligne] of fichier.lignes.entries()) {
      const resultat = await d.stocker(valeursLigne(d.module, fichier, ligne, d.maintenant()));
      if (resultat.ok) importes += 1;
      const faites = i + 1;
      if (d.progression && total > PAS_PROGRESSION && faites % PAS_PROGRESSION === 0 && faites < total) {
        d.progression(messageProgression(faites, total));
      }
    }
  } catch {
    return { ok: false, message: MESSAGE_ILLISIBLE, importes };
  }
  return { ok: true, message: messageImport(importes), importes };
}
