// The CSV tools of one module view: the export of the displayed rows and the import through the view's own
// record write, so an imported row goes where a saved form goes (the local database, a training record, or a
// change sent to the owner's device).
import { useRef, useState } from 'react';
import type { DefinitionModule } from '../../definition';
import { messageExport, nomFichierCsv, texteCsv, TYPE_MIME_CSV } from '../../csv/ecriture-csv';
import { importerCsv } from '../../csv/import-csv';
import { texteVersBase64 } from '../../documents/base64';
import { enregistrerFichier } from '../../documents/enregistrer-fichier';
import type { Enregistrement } from '../../engine/types';

export interface CsvModule {
  exporter(lignes: readonly Enregistrement[]): Promise<void>;
  importer(fichier: File): Promise<void>;
  /** An import is running: the control waits for it, so two files never interleave their rows. */
  readonly importEnCours: boolean;
}

interface Options {
  readonly config: DefinitionModule;
  readonly peutEcrire: boolean;
  /** The module view's record write, the one the form saves through. */
  readonly stocker: (valeurs: Record<string, unknown>) => Promise<{ readonly ok: boolean }>;
  readonly onMessage: (texte: string) => void;
  /** Reloads the list and tells the application that data changed. */
  readonly apresImport: () => Promise<void>;
}

export function useCsvModule({ config, peutEcrire, stocker, onMessage, apresImport }: Options): CsvModule {
  const [importEnCours, setImportEnCours] = useState(false);
  const enCours = useRef(false);

  const exporter = async (lignes: readonly Enregistrement[]) => {
    if (lignes.length === 0) return;
    const resultat = await enregistrerFichier(
      nomFichierCsv(config.id, new Date()),
      TYPE_MIME_CSV,
      texteVersBase64(texteCsv(config, lignes)),
      false,
    );
    onMessage(resultat.ok ? messageExport(lignes.length, resultat.message) : resultat.message);
  };

  const importer = async (fichier: File) => {
    if (enCours.current) return;
    enCours.current = true;
    setImportEnCours(true);
    try {
      const resultat = await importerCsv({
        module: config,
        peutEcrire,
        lire: () => fichier.arrayBuffer(),
        stocker,
        maintenant: () => new Date(),
        progression: onMessage,
      });
      // Rows written before an error stay written: the list and the counters must show them too.
      if (resultat.importes > 0) await apresImport();
      onMessage(resultat.message);
    } finally {
      enCours.current = false;
      setImportEnCours(false);
    }
  };

  return { exporter, importer, importEnCours };
}
