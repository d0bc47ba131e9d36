// What a CSV cell gives its field: numbers as people type them and as this product prints them, dates in the
// shapes spreadsheets save them, choices in any letter case. A value that still cannot be read is kept as the
// import always kept it (0 for a number, the text for the others) and reported with its reason.
import type { DefinitionChamp } from '../definition';
import { validerDate } from '../engine/dates';
import { PAYS } from '../engine/pays';

export type RaisonSignalement = 'nombre' | 'negatif' | 'date' | 'choix';

export interface ValeurCellule {
  readonly valeur: unknown;
  /** Present when the cell could not be read as its field expects; the value is still stored. */
  readonly raison?: RaisonSignalement;
}

const TYPES_NUMERIQUES = new Set(['entier', 'decimal', 'montant']);

export function estNumerique(champ: DefinitionChamp): boolean {
  return TYPES_NUMERIQUES.has(champ.type);
}

// Currency labels a spreadsheet or this product may put after an amount: the ones the settings offer, and the
// usual spellings of the franc and the euro. Longest first, so "FCFA" is not read as "FCFA" minus "A".
const DEVISES = [
  ...new Set([
    ...PAYS.flatMap((p) => [p.devise, p.deviseAffichee]),
    'F CFA',
    'FCFA',
    'CFA',
    'FC',
    'F',
    'EUR',
    '€',
  ]),
]
  .map((d) => d.replace(/\s/g, '').toLowerCase())
  .sort((a, b) => b.length - a.length);

// Ordinary, no-break, narrow no-break, thin and figure spaces all group thousands.
const ESPACES = /[\s\u00A0\u202F\u2009\u2007]/g;
const GROUPES_POINT = /^\d{1,3}(\.\d{3})+$/;
const GROUPES_VIRGULE = /^\d{1,3}(,\d{3})+$/;
const MILLIER_POINT = /^[1-9]\d{0,2}\.\d{3}$/;

function sansDevise(texte: string): string {
  const minuscule = texte.toLowerCase();
  for (const devise of DEVISES) if (minuscule.endsWith(devise)) return texte.slice(0, -devise.length);
  return texte;
}

/** The digits, points and commas of an unsigned number, read; undefined when they do not form one. */
function lireCorps(corps: string, milliersAuPoint: boolean): number | undefined {
  if (/^\d+$/.test(corps)) return Number(corps);
  if (/^\d+(\.\d+)?e[+-]?\d+$/i.test(corps)) return Number(corps);
  const virgule = corps.lastIndexOf(',');
  const point = corps.lastIndexOf('.');
  if (virgule >= 0 && point >= 0) {
    // Both marks: the last one is the decimal mark, the other groups thousands (1.234,56 or 1,234.56).
    const [groupe, decimal] = virgule > point ? ['.', ','] : [',', '.'];
    const [entier = '', fraction = '', ...reste] = corps.split(decimal);
    const groupes = groupe === '.' ? GROUPES_POINT : GROUPES_VIRGULE;
    if (reste.length > 0 || !/^\d+$/.test(fraction) || !groupes.test(entier)) return undefined;
    return Number(`${entier.replaceAll(groupe, '')}.${fraction}`);
  }
  if (virgule >= 0) {
    if (/^\d*,\d+$/.test(corps)) return Number(corps.replace(',', '.'));
    return GROUPES_VIRGULE.test(corps) ? Number(corps.replaceAll(',', '')) : undefined;
  }
  const milliers =
    corps.indexOf('.') !== point ? GROUPES_POINT.test(corps) : milliersAuPoint && MILLIER_POINT.test(corps);
  if (milliers) return Number(corps.replaceAll('.', ''));
  return /^\d*\.\d+$/.test(corps) ? Number(corps) : undefined;
}

/**
 * A number as it is typed in French: spaces of any kind group thousands, the comma is the decimal mark, a
 * currency label may follow. Several points group thousands (1.234.567). A single point followed by exactly
 * three digits (1.500) groups thousands in a count or an amount, which hold whole units, and is the decimal
 * point in a decimal field (marks, hours), where the export itself writes 12.5. Undefined when unreadable.
 */
export function lireNombre(cellule: string, milliersAuPoint: boolean): number | undefined {
  let texte = sansDevise(cellule.replace(ESPACES, '')).replace(/\u2212/g, '-');
  let signe = 1;
  if (texte.startsWith('-') || texte.startsWith('+')) {
    if (texte.startsWith('-')) signe = -1;
    texte = texte.slice(1);
  }
  const nombre = lireCorps(texte, milliersAuPoint);
  return nombre !== undefined && Number.isFinite(nombre) ? signe * nombre : undefined;
}

const DATE_JOUR_MOIS = /^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4})$/;
const DATE_ISO = /^(\d{4})-(\d{2})-(\d{2})$/;

/** "JJ/MM/AAAA" from the day-month-year shapes spreadsheets write (5/4/2027, 05-04-2027, 2027-04-05). */
function normaliserDate(texte: string): string {
  const jma = DATE_JOUR_MOIS.exec(texte);
  if (jma) return `${jma[1]?.padStart(2, '0')}/${jma[2]?.padStart(2, '0')}/${jma[3]}`;
  const iso = DATE_ISO.exec(texte);
  if (iso) return `${iso[3]}/${iso[2]}/${iso[1]}`;
  return texte;
}

/**
 * The value one non-numeric or numeric cell gives its field. An empty numeric cell gives 0 unreported, as
 * the import always did; any other empty cell stays empty.
 */
export function valeurCellule(champ: DefinitionChamp, cellule: string): ValeurCellule {
  if (estNumerique(champ)) {
    if (cellule === '') return { valeur: 0 };
    const nombre = lireNombre(cellule, champ.type !== 'decimal');
    if (nombre === undefined) return { valeur: 0, raison: 'nombre' };
    if (nombre < 0 && champ.type !== 'decimal') return { valeur: nombre, raison: 'negatif' };
    return { valeur: nombre };
  }
  if (cellule === '') return { valeur: cellule };
  if (champ.type === 'date') {
    const date = normaliserDate(cellule);
    return validerDate(date).valide ? { valeur: date } : { valeur: cellule, raison: 'date' };
  }
  if ((champ.type === 'statut' || champ.type === 'select') && champ.options) {
    const choix = champ.options.find((o) => o.toLowerCase() === cellule.toLowerCase());
    return choix === undefined ? { valeur: cellule, raison: 'choix' } : { valeur: choix };
  }
  return { valeur: cellule };
}
