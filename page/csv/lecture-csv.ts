// Reading a CSV file as spreadsheets write it: UTF-8 with or without a byte order mark, or Windows-1252 (what a
// French spreadsheet saves as "CSV (séparateur : point-virgule)"); ";", tab or "," chosen from the header line;
// quotes as RFC 4180 readers treat them; CRLF, LF or a lone CR between records.

const GUILLEMET = '"';

export type Encodage = 'utf-8' | 'windows-1252';
export type Separateur = ';' | '\t' | ',';

export interface TexteDecode {
  readonly texte: string;
  readonly encodage: Encodage;
}

// Windows-1252 differs from Latin-1 only in 0x80–0x9F (the euro sign, typographic quotes and dashes). Decoded
// here rather than by TextDecoder, which some runtimes map to Latin-1 for this label.
const CP1252_80_9F =
  '\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F' +
  '\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178';

function decoderWindows1252(octets: ArrayBuffer): string {
  const caracteres: string[] = [];
  for (const octet of new Uint8Array(octets)) {
    caracteres.push(
      octet >= 0x80 && octet < 0xa0 ? (CP1252_80_9F[octet - 0x80] as string) : String.fromCharCode(octet),
    );
  }
  return caracteres.join('');
}

/**
 * The file's text. Bytes that are not valid UTF-8 are read as Windows-1252, of which Latin-1 is a subset; a
 * NUL character means a binary file (an image, a workbook), which no encoding turns into rows: undefined.
 */
export function decoderOctets(octets: ArrayBuffer): TexteDecode | undefined {
  let decode: TexteDecode;
  try {
    decode = {
      texte: new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(octets),
      encodage: 'utf-8',
    };
  } catch {
    // The UTF-8 byte order mark may still stand before Windows-1252 text (an export saved again by an editor
    // that kept it); read as Windows-1252 it would become "ï»¿" glued to the first header.
    const bom = new Uint8Array(octets, 0, Math.min(3, octets.byteLength));
    const debut = bom[0] === 0xef && bom[1] === 0xbb && bom[2] === 0xbf ? 3 : 0;
    decode = { texte: decoderWindows1252(octets.slice(debut)), encodage: 'windows-1252' };
  }
  if (decode.texte.includes('\u0000')) return undefined;
  const texte = decode.texte.startsWith('\uFEFF') ? decode.texte.slice(1) : decode.texte;
  return { texte, encodage: decode.encodage };
}

/** One record of the file: its cells, trimmed, and the file line on which it starts (from 1). */
export interface LigneCsv {
  readonly numero: number;
  readonly cellules: readonly string[];
}

export type ResultatTableau =
  | { readonly ok: true; readonly separateur: Separateur; readonly lignes: readonly LigneCsv[] }
  /** A quoted cell opened on this line never closes: the rest of the file would be swallowed into it. */
  | { readonly ok: false; readonly ligneGuillemetOuvert: number };

/**
 * The separator of the header line, the first line holding more than white space: ";" when it has one outside
 * quotes, else a tab, else ",". A header naming fields never needs any of them inside a label.
 */
export function separateurEntete(texte: string): Separateur {
  const vus = new Set<string>();
  let entreGuillemets = false;
  let commence = false;
  for (const c of texte) {
    if (c === GUILLEMET) entreGuillemets = !entreGuillemets;
    else if (!entreGuillemets && (c === '\n' || c === '\r')) {
      if (commence) break;
    } else if (!entreGuillemets && (c === ';' || c === '\t' || c === ',')) vus.add(c);
    if (c.trim() !== '') commence = true;
  }
  if (vus.has(';')) return ';';
  if (vus.has('\t')) return '\t';
  return ',';
}

function estBlanc(c: string, separateur: Separateur): boolean {
  return c !== separateur && (c === ' ' || c === '\t' || c === '\u00A0');
}

/**
 * Cuts the text into records of cells, as RFC 4180 readers (Python's `csv`, spreadsheets) do. A quote opens a
 * quoted cell only as the cell's first character (blanks before it are dropped); anywhere else it is an
 * ordinary character, so `Écran 12" pouces` is one cell. Inside a quoted cell two quotes stand for one, and
 * separators and line breaks are text; after its closing quote, anything before the next separator is appended
 * as it is. A quoted cell still open at the end of the file refuses the whole file. Records whose cells are all
 * empty (blank lines, a spreadsheet's trailing ";;;") are skipped; every cell is trimmed.
 */
export function lireTableau(
  texte: string,
  separateur: Separateur = separateurEntete(texte),
): ResultatTableau {
  const lignes: LigneCsv[] = [];
  let cellules: string[] = [];
  let cellule = '';
  // 'debut': nothing but blanks read in this cell; 'texte': an unquoted cell; 'cite': inside quotes;
  // 'apres': after the closing quote.
  let etat: 'debut' | 'texte' | 'cite' | 'apres' = 'debut';
  let ligne = 1;
  let debutEnregistrement = 1;
  let ligneGuillemet = 1;

  const finirCellule = () => {
    cellules.push(cellule.trim());
    cellule = '';
    etat = 'debut';
  };
  const finirEnregistrement = () => {
    finirCellule();
    if (cellules.some((c) => c !== '')) lignes.push({ numero: debutEnregistrement, cellules });
    cellules = [];
  };

  for (let i = 0; i < texte.length; i += 1) {
    const c = texte[i] as string;
    if (etat === 'cite') {
      if (c === GUILLEMET) {
        if (texte[i + 1] === GUILLEMET) {
          cellule += GUILLEMET;
          i += 1;
        } else etat = 'apres';
      } else {
        cellule += c;
        if (c === '\n' || (c === '\r' && texte[i + 1] !== '\n')) ligne += 1;
      }
      continue;
    }
    if (c === '\n' || c === '\r') {
      // A CR before an LF belongs to the same line break.
      if (c === '\r' && texte[i + 1] === '\n') i += 1;
      finirEnregistrement();
      ligne += 1;
      debutEnregistrement = ligne;
      continue;
    }
    if (c === separateur) {
      finirCellule();
      continue;
    }
    if (etat === 'debut') {
      if (c === GUILLEMET) {
        etat = 'cite';
        cellule = '';
        ligneGuillemet = ligne;
        continue;
      }
      if (!estBlanc(c, separateur)) etat = 'texte';
    } else if (etat === 'apres') etat = 'texte';
    cellule += c;
  }
  if (etat === 'cite') return { ok: false, ligneGuillemetOuvert: ligneGuillemet };
  finirEnregistrement();
  return { ok: true, separateur, lignes };
}
