// The CSV file the list tools export: UTF-8 with a byte order mark (spreadsheets on Windows need it to read
// accents), ";" between cells, CRLF between rows, the stored values as they are.
import { dateDuJour, type DefinitionModule, type ValeursEnregistrement } from '../definition';

export const TYPE_MIME_CSV = 'text/csv;charset=utf-8';
const BOM = '\uFEFF';
const SEPARATEUR_EXPORT = ';';
const FIN_LIGNE = '\r\n';

/**
 * One cell: quoted, with its quotes doubled, when it holds the separator, a quote or a line break. A comma
 * alone does not call for quotes, since the separator is ";".
 */
export function celluleCsv(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '';
  const texte = String(valeur);
  return /[;"\r\n]/.test(texte) ? `"${texte.replaceAll('"', '""')}"` : texte;
}

function ligneCsv(cellules: readonly unknown[]): string {
  return cellules.map(celluleCsv).join(SEPARATEUR_EXPORT);
}

/** The whole file: the labels of every field, then one row per record, in the order given. */
export function texteCsv(
  module: DefinitionModule,
  enregistrements: readonly ValeursEnregistrement[],
): string {
  const lignes = [ligneCsv(module.champs.map((champ) => champ.libelle))];
  for (const enregistrement of enregistrements) {
    lignes.push(ligneCsv(module.champs.map((champ) => enregistrement[champ.cle])));
  }
  return BOM + lignes.join(FIN_LIGNE);
}

/** "{module id}-JJ-MM-AAAA.csv", today's local date. */
export function nomFichierCsv(moduleId: string, maintenant: Date): string {
  return `${moduleId}-${dateDuJour(maintenant).replaceAll('/', '-')}.csv`;
}

export function messageExport(n: number, messageEnregistrement: string): string {
  return `${n} ligne(s) CSV exportée(s). ${messageEnregistrement}`;
}
