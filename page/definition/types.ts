// Shapes of the constant application definition. Everything here is data or a pure formula: the definition
// imports nothing of ours, and nothing in it changes at run time.

export type TypeChamp =
  | 'texte'
  | 'textarea'
  | 'select'
  | 'statut'
  | 'entier'
  | 'decimal'
  | 'montant'
  | 'date'
  | 'calcule'
  | 'reference';

/** The values of a record (or of a form) under their field keys, as stored. */
export type ValeursEnregistrement = Readonly<Record<string, unknown>>;

/** Value given to a field when a new record is opened. */
export type RegleAuto =
  /** `{prefixe}-{annee}-{four last digits of the millisecond clock}`. */
  | { readonly genre: 'code-reference'; readonly prefixe: string }
  /** Today's local date as "JJ/MM/AAAA". */
  | { readonly genre: 'date-du-jour' };

export type FormuleCalcul = (valeurs: ValeursEnregistrement) => number;

export interface DefinitionChamp {
  readonly cle: string;
  readonly libelle: string;
  readonly type: TypeChamp;
  readonly obligatoire: boolean;
  readonly court: boolean;
  /** Choices of a `select` or `statut` field, in display order; the first is the default on create. */
  readonly options?: readonly string[];
  /** For a `reference` field: the table whose records are offered as values. */
  readonly reference?: string;
  readonly auto?: RegleAuto;
  /** For a `calcule` field: computes the field from the record's other values. */
  readonly calcule?: FormuleCalcul;
  /** When present and false, the field is neither shown nor validated in the form. */
  readonly afficheSi?: (valeurs: ValeursEnregistrement) => boolean;
}

export interface Indicateur {
  readonly libelle: string;
  readonly estMontant: boolean;
  readonly formule: (enregistrements: readonly ValeursEnregistrement[]) => number;
  readonly unite?: string;
}

export interface DocumentModule {
  readonly id: string;
  readonly nom: string;
  readonly format: 'A4';
  readonly signable: true;
}

export type SensTri = 'asc' | 'desc';

export interface DefinitionModule {
  readonly id: string;
  readonly nom: string;
  readonly nomCourt: string;
  readonly icone: string;
  readonly table: string;
  readonly objetCentral: string;
  readonly champs: readonly DefinitionChamp[];
  /** List columns in order; the first identifies a record, the first four are also database indexes. */
  readonly colonnes: readonly string[];
  readonly triDefaut: { readonly colonne: string; readonly sens: SensTri };
  readonly indicateurs: readonly Indicateur[];
  readonly documents: readonly DocumentModule[];
  /** Always empty; kept so the definition keeps its full shape. */
  readonly parametres: readonly never[];
  /** Three example rows, without their computed fields (filled when they are generated). */
  readonly exemples: readonly ValeursEnregistrement[];
}

export interface DefinitionApplication {
  readonly nom: string;
  readonly finalite: string;
  readonly identifiantPaquet: string;
  readonly version: string;
  readonly prefixeCourt: string;
}
