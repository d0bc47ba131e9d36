// The CSV tools of one module view: the export of the displayed rows, and the import in two steps, a preview
// of what the file gives and then the writes through the view's own record writer, so an imported row goes
// where a saved form goes (the local database, a training record, or a change sent to the owner's device).
import { useRef, useState } from 'react';
import type { DefinitionModule } from '../../definition';
import type { AnalyseImport, ChoixDoublons, FicheImport } from '../../csv/analyse-import';
import { messageExport, nomFichierCsv, texteCsv, TYPE_MIME_CSV } from '../../csv/ecriture-csv';
import { executerImport, preparerImport } from '../../csv/import-csv';
import { MESSAGE_ANNULE } from '../../csv/messages-csv';
import { texteVersBase64 } from '../../documents/base64';
import { enregistrerFichier } from '../../documents/enregistrer-fichier';
import type { Enregistrement } from '../../engine/types';

export interface CsvModule {
  exporter(lignes: readonly Enregistrement[]): Promise<void>;
  importer(fichier: File): Promise<void>;
  /** The preview of the chosen file, shown until the user imports or cancels. */
  readonly apercu: AnalyseImport | undefined;
  confirmer(choix: ChoixDoublons): Promise<void>;
  annuler(): void;
  /** A file is being read, previewed or written: the control waits, so two files never interleave their rows. */
  readonly importEnCours: boolean;
}

interface Options {
  readonly config: DefinitionModule;
  readonly peutEcrire: boolean;
  /** The records of the module in the current mode, where the references of the file are looked up. */
  readonly existants: () => readonly Enregistrement[];
  /** The module view's batch write; a record refused is `{ ok: false }`, a failed database rejects. */
  readonly ecrireLot: (fiches: readonly FicheImport[]) => Promise<readonly { readonly ok: boolean }[]>;
  readonly onMessage: (texte: string) => void;
  /** Reloads the list and tells the application that data changed. */
  readonly apresImport: () => Promise<void>;
}

export function useCsvModule(options: Options): CsvModule {
  const { config, peutEcrire, onMessage } = options;
  const [importEnCours, setImportEnCours] = useState(false);
  const [apercu, setApercu] = useState<AnalyseImport | undefined>();
  const enCours = useRef(false);
  const ecriture = useRef(false);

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

  const commencer = () => {
    enCours.current = true;
    setImportEnCours(true);
  };
  const finir = () => {
    enCours.current = false;
    setImportEnCours(false);
  };

  const importer = async (fichier: File) => {
    if (enCours.current) return;
    commencer();
    const resultat = await preparerImport({
      module: config,
      peutEcrire,
      lire: () => fichier.arrayBuffer(),
      existants: options.existants(),
      maintenant: () => new Date(),
    });
    if (resultat.ok) {
      setApercu(resultat.analyse);
      return;
    }
    onMessage(resultat.message);
    finir();
  };

  const confirmer = async (choix: ChoixDoublons) => {
    // A second click before the dialog closes must not write the file twice.
    if (!apercu || ecriture.current) return;
    ecriture.current = true;
    const analyse = apercu;
    setApercu(undefined);
    try {
      const resultat = await executerImport(
        { module: config, ecrireLot: options.ecrireLot, progression: onMessage },
        analyse,
        choix,
      );
      // Rows written before an error stay written: the list and the counters must show them too.
      if (resultat.importes > 0) await options.apresImport();
      onMessage(resultat.message);
    } finally {
      ecriture.current = false;
      finir();
    }
  };

  const annuler = () => {
    setApercu(undefined);
    onMessage(MESSAGE_ANNULE);
    finir();
  };

  return { exporter, importer, apercu, confirmer, annuler, importEnCours };
}
