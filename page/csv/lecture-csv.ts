// Lenient reading of a CSV file for the import: a leading byte order mark, CRLF or LF, line breaks inside
// quotes, ";" or "," chosen from the header, headers naming fields by key or label in any case and order.
import { valeurAuto, type DefinitionChamp, type DefinitionModule } from '../definition';

const GUILLEMET = '"';

function retirerBom(texte: string): string {
  return texte.startsWith('\uFEFF') ? texte.slice(1) : texte;
}

/**
 * Cuts the text into records at the line feeds outside quotes; the carriage return of a CRLF is dropped and
 * blank records are skipped. A quote toggles the quoted state, so a doubled quote inside a quoted stretch
 * leaves it unchanged, as the cell reader expects.
 */
export function decouperEnregistrements(texte: string): string[] {
  const source = retirerBom(texte);
  const enregistrements: string[] = [];
  let entreGuillemets = false;
  let debut = 0;
  const garder = (fin: number) => {
    let brut = source.slice(debut, fin);
    if (brut.endsWith('\r')) brut = brut.slice(0, -1);
    if (brut.trim() !== '') enregistrements.push(brut);
  };
  for (let i = 0; i < source.length; i += 1) {
    const c = source[i];
    if (c === GUILLEMET) entreGuillemets = !entreGuillemets;
    else if (c === '\n' && !entreGuillemets) {
      garder(i);
      debut = i + 1;
    }
  }
  garder(source.length);
  return enregistrements;
}

/** ";" when the header holds one, otherwise ",". */
function separateurEntete(entete: string): ';' | ',' {
  return entete.includes(';') ? ';' : ',';
}

/**
 * The cells of one record. A quote opens a quoted stretch anywhere in a cell; inside, two quotes stand for one
 * and a single quote closes it. Quotes are never part of the value; each value is trimmed.
 */
export function lireCellules(enregistrement: string, separateur: string): string[] {
  const cellules: string[] = [];
  let courante = '';
  let entreGuillemets = false;
  for (let i = 0; i < enregistrement.length; i += 1) {
    const c = enregistrement[i];
    if (entreGuillemets) {
      if (c !== GUILLEMET) courante += c;
      else if (enregistrement[i + 1] === GUILLEMET) {
        courante += GUILLEMET;
        i += 1;
      } else entreGuillemets = false;
    } else if (c === GUILLEMET) entreGuillemets = true;
    else if (c === separateur) {
      cellules.push(courante.trim());
      courante = '';
    } else courante += c;
  }
  cellules.push(courante.trim());
  return cellules;
}

/** For each header cell, the field it names (by key or label, ignoring case), or undefined to ignore it. */
function correspondanceColonnes(
  module: DefinitionModule,
  entete: readonly string[],
): (DefinitionChamp | undefined)[] {
  const parNom = new Map<string, DefinitionChamp>();
  for (const champ of module.champs) {
    parNom.set(champ.cle.toLowerCase(), champ);
    if (!parNom.has(champ.libelle.toLowerCase())) parNom.set(champ.libelle.toLowerCase(), champ);
  }
  return entete.map((cellule) => parNom.get(cellule.toLowerCase()));
}

const NOMBRE_DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

/**
 * A number written the French way: every blank removed (no-break spaces included), the first comma read as
 * the decimal point. Anything else, the empty cell included, gives 0.
 */
export function nombreFrancais(cellule: string): number {
  const texte = cellule.replace(/\s/g, '').replace(',', '.');
  if (!NOMBRE_DECIMAL.test(texte)) return 0;
  const nombre = Number(texte);
  return Number.isFinite(nombre) ? nombre : 0;
}

const TYPES_NUMERIQUES = new Set(['entier', 'decimal', 'montant']);

/** The value a cell gives its field: a number for numeric fields, the text as it is for the others. */
function valeurCellule(champ: DefinitionChamp, cellule: string): string | number {
  return TYPES_NUMERIQUES.has(champ.type) ? nombreFrancais(cellule) : cellule;
}

export interface FichierCsvLu {
  readonly colonnes: readonly (DefinitionChamp | undefined)[];
  /** The records after the header, each still as raw text. */
  readonly lignes: readonly string[];
  readonly separateur: string;
}

/** The header mapped to fields and the data records, or undefined when the file holds no data record. */
export function lireFichierCsv(module: DefinitionModule, texte: string): FichierCsvLu | undefined {
  const [entete, ...lignes] = decouperEnregistrements(texte);
  if (entete === undefined || lignes.length === 0) return undefined;
  const separateur = separateurEntete(entete);
  return { colonnes: correspondanceColonnes(module, lireCellules(entete, separateur)), lignes, separateur };
}

/**
 * The values of one data record: each mapped cell that exists (a short record lacks its last cells, the
 * rightmost column of a field wins), then in definition order the computed fields recomputed and the automatic
 * values given to fields still empty. `est_exemple` is false: an imported row is the user's own.
 */
export function valeursLigne(
  module: DefinitionModule,
  fichier: FichierCsvLu,
  ligne: string,
  maintenant: Date,
): Record<string, unknown> {
  const valeurs: Record<string, unknown> = { est_exemple: false };
  const cellules = lireCellules(ligne, fichier.separateur);
  fichier.colonnes.forEach((champ, i) => {
    const cellule = cellules[i];
    if (champ && cellule !== undefined) valeurs[champ.cle] = valeurCellule(champ, cellule);
  });
  for (const champ of module.champs) {
    if (champ.type === 'calcule') {
      if (champ.calcule) valeurs[champ.cle] = champ.calcule(valeurs);
    } else if (champ.auto && (valeurs[champ.cle] === undefined || valeurs[champ.cle] === '')) {
      valeurs[champ.cle] = valeurAuto(champ.auto, maintenant);
    }
  }
  return valeurs;
}
