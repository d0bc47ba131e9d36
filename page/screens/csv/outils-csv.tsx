// The list tools "Importer CSV" (a file input inside a label drawn as a button) and "CSV".
import type { DefinitionModule } from '../../definition';
import type { Enregistrement } from '../../engine/types';
import { Icone } from '../commun/Icone';
import type { OutilListe } from '../module/liste/EnteteListe';
import type { CsvModule } from './use-csv-module';

export function outilsCsvListe(
  csv: CsvModule,
  module: DefinitionModule,
  lignes: readonly Enregistrement[],
  peutEcrire: boolean,
): OutilListe[] {
  const exporter: OutilListe = {
    id: 'csv-export',
    libelle: 'CSV',
    icone: 'exporter',
    testId: `csv-export-${module.id}`,
    desactive: lignes.length === 0,
    onChoisir: () => void csv.exporter(lignes),
  };
  if (!peutEcrire) return [exporter];
  const importer: OutilListe = {
    id: 'csv-import',
    libelle: 'Importer CSV',
    onChoisir: () => undefined,
    element: (fermerTiroir) => (
      <label
        className="dorven-btn dorven-csv-import"
        aria-disabled={csv.importEnCours}
        data-testid={`csv-import-${module.id}`}
      >
        <Icone nom="importer" taille={18} />
        Importer CSV
        <input
          type="file"
          accept=".csv,text/csv"
          disabled={csv.importEnCours}
          onChange={(evenement) => {
            const fichier = evenement.target.files?.[0];
            // Cleared at once, so choosing the same file again starts a new import.
            evenement.target.value = '';
            fermerTiroir();
            if (fichier) void csv.importer(fichier);
          }}
        />
      </label>
    ),
  };
  return [importer, exporter];
}
