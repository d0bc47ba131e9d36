// Alignment and padding of list-table cells: the default per column, the user's settings per module (column and
// cell entries plus a density) and the effective alignment of one cell, shared by the list and its documents.
import type { TypeChamp } from '../definition';

export type AlignementH = 'left' | 'center' | 'right';
export type AlignementV = 'top' | 'middle' | 'bottom';
export type Densite = 'compact' | 'normal' | 'confort';

export interface ReglageCellule {
  readonly h?: AlignementH;
  readonly v?: AlignementV;
  readonly pad?: Densite;
}

export interface ReglagesAlignement {
  readonly densiteGlobale: Densite;
  /** Field key → setting. */
  readonly colonnes: Readonly<Record<string, ReglageCellule>>;
  /** "{record id}::{field key}" → setting; header cells use the record id "__header__". */
  readonly cellules: Readonly<Record<string, ReglageCellule>>;
}

export interface AlignementEffectif {
  readonly h: AlignementH;
  readonly v: AlignementV;
  readonly pad: Densite;
}

/** Record id of the header cells in the cell entries. */
export const ID_ENTETE = '__header__';

/** Page storage key holding every module's settings, keyed by module id. */
export const CLE_STOCKAGE_ALIGNEMENT = 'dorven-table-align-v1';

export const REMPLISSAGE_DENSITE: Readonly<Record<Densite, string>> = {
  compact: '6px 9px',
  normal: '10px 12px',
  confort: '14px 16px',
};

export const REGLAGES_PAR_DEFAUT: ReglagesAlignement = {
  densiteGlobale: 'normal',
  colonnes: {},
  cellules: {},
};

const HORIZONTAUX: readonly string[] = ['left', 'center', 'right'];
const VERTICAUX: readonly string[] = ['top', 'middle', 'bottom'];
const DENSITES: readonly string[] = ['compact', 'normal', 'confort'];

const CLES_DROITE_CALCULE = [
  'total',
  'reste',
  'valeur',
  'montant',
  'cout',
  'recette',
  'solde',
  'net',
  'brut',
  'prix',
  'part',
  'ecart',
  'arriere',
  'avance',
  'moyenne',
  'note',
  'taux',
  'qte',
  'quantite',
  'nb',
  'nombre',
];
const CLES_DROITE_AUTRES = [
  'montant',
  'prix',
  'total',
  'reste',
  'solde',
  'tarif',
  'cout',
  'recette',
  'salaire',
  'frais',
  'ecolage',
  'acompte',
  'versement',
  'qte',
  'quantite',
  'moyenne',
];
const DEBUT_CENTRE = /^(?:code|ref|reference|numero|num|matricule|immatriculation|prefixe|identifiant|id\b)/;
const CLES_CENTRE = ['date', 'statut', 'etat'];

/** Horizontal alignment of a column when no setting applies: numbers right, codes, dates and statuses centred. */
export function alignementParDefaut(cle: string, type: TypeChamp | string): AlignementH {
  const bas = cle.toLowerCase();
  const contient = (morceaux: readonly string[]) => morceaux.some((m) => bas.includes(m));
  if (type === 'montant' || type === 'decimal' || type === 'entier') return 'right';
  if (type === 'calcule' ? contient(CLES_DROITE_CALCULE) : contient(CLES_DROITE_AUTRES)) return 'right';
  if (type === 'date' || type === 'statut') return 'center';
  if (DEBUT_CENTRE.test(bas.trim()) || contient(CLES_CENTRE)) return 'center';
  return 'left';
}

function propre(table: Readonly<Record<string, ReglageCellule>>, cle: string): ReglageCellule | undefined {
  return Object.hasOwn(table, cle) ? table[cle] : undefined;
}

export function cleCellule(id: string, cle: string): string {
  return `${id}::${cle}`;
}

/** The row ids (records, and the header row) that carry at least one cell setting of their own. */
export function idsAvecReglageCellule(reglages: ReglagesAlignement): Set<string> {
  return new Set(Object.keys(reglages.cellules).map((k) => k.slice(0, k.lastIndexOf('::'))));
}

/** The alignment a cell is drawn with: its own setting, else its column's, else the defaults. */
export function alignementCellule(
  reglages: ReglagesAlignement,
  id: string,
  cle: string,
  type: TypeChamp | string,
): AlignementEffectif {
  const cellule = propre(reglages.cellules, cleCellule(id, cle));
  const colonne = propre(reglages.colonnes, cle);
  return {
    h: cellule?.h ?? colonne?.h ?? alignementParDefaut(cle, type),
    v: cellule?.v ?? colonne?.v ?? 'middle',
    pad: cellule?.pad ?? colonne?.pad ?? reglages.densiteGlobale,
  };
}

/** The count shown after "Alignement": entries plus one when the density is not the default. */
export function nombreReglages(reglages: ReglagesAlignement): number {
  return (
    Object.keys(reglages.cellules).length +
    Object.keys(reglages.colonnes).length +
    (reglages.densiteGlobale === 'normal' ? 0 : 1)
  );
}

/** Merges a choice into one column or cell entry. */
export function fusionnerReglage(
  reglages: ReglagesAlignement,
  portee: 'colonnes' | 'cellules',
  cle: string,
  choix: ReglageCellule,
): ReglagesAlignement {
  const table = reglages[portee];
  const entree = { ...propre(table, cle), ...choix };
  // fromEntries defines own data properties, so a key such as "__proto__" stays an ordinary entry.
  const suite = Object.fromEntries([...Object.entries(table).filter(([k]) => k !== cle), [cle, entree]]);
  return { ...reglages, [portee]: suite };
}

export function avecDensite(reglages: ReglagesAlignement, densite: Densite): ReglagesAlignement {
  return { ...reglages, densiteGlobale: densite };
}

function assainirEntree(brut: unknown): ReglageCellule | undefined {
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) return undefined;
  const { h, v, pad } = brut as Record<string, unknown>;
  const entree: { h?: AlignementH; v?: AlignementV; pad?: Densite } = {};
  if (typeof h === 'string' && HORIZONTAUX.includes(h)) entree.h = h as AlignementH;
  if (typeof v === 'string' && VERTICAUX.includes(v)) entree.v = v as AlignementV;
  if (typeof pad === 'string' && DENSITES.includes(pad)) entree.pad = pad as Densite;
  return Object.keys(entree).length > 0 ? entree : undefined;
}

function assainirTable(brut: unknown): Record<string, ReglageCellule> {
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) return {};
  const entrees: [string, ReglageCellule][] = [];
  for (const [cle, valeur] of Object.entries(brut)) {
    const entree = assainirEntree(valeur);
    if (entree) entrees.push([cle, entree]);
  }
  return Object.fromEntries(entrees);
}

/** One module's settings as read from storage: unknown values dropped, empty entries dropped. */
export function assainirReglages(brut: unknown): ReglagesAlignement {
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) return REGLAGES_PAR_DEFAUT;
  const objet = brut as Record<string, unknown>;
  const densite = objet['densiteGlobale'];
  return {
    densiteGlobale:
      typeof densite === 'string' && DENSITES.includes(densite) ? (densite as Densite) : 'normal',
    colonnes: assainirTable(objet['colonnes']),
    cellules: assainirTable(objet['cellules']),
  };
}

/** Every module's settings from the stored text; unreadable text counts as no settings. */
export function lireReglagesStockes(texte: string | null): Record<string, ReglagesAlignement> {
  if (texte === null) return {};
  let brut: unknown;
  try {
    brut = JSON.parse(texte);
  } catch {
    return {};
  }
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) return {};
  return Object.fromEntries(Object.entries(brut).map(([id, reglages]) => [id, assainirReglages(reglages)]));
}
