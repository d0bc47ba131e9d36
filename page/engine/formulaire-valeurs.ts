// Values of the record form: what a new form starts from (automatic values and the saved draft), what an edit
// form starts from, which fields are shown, and which fields the quick-creation dialog asks for.
import { completerCalcules } from './enveloppe';
import { dateDuJour, moduleParTable, valeurAuto } from '../definition';
import type { DefinitionChamp, DefinitionModule, ValeursEnregistrement } from '../definition';
import { libelleEnregistrement } from './libelle-enregistrement';
import { ordreParRangs, rangsCodes } from './ordre-rangs';

/** The form's values: field key → value, plus `id` while editing. */
export type ValeursFormulaire = Record<string, unknown>;

export { completerCalcules as calculerValeurs };

/** Value of a field on a new record, before any draft is laid over it. */
export function valeurParDefaut(champ: DefinitionChamp, maintenant: Date): unknown {
  if (champ.auto) return valeurAuto(champ.auto, maintenant);
  if (champ.type === 'date') return dateDuJour(maintenant);
  if ((champ.type === 'statut' || champ.type === 'select') && champ.options && champ.options.length > 0) {
    return champ.options[0];
  }
  return '';
}

function estVide(valeur: unknown): boolean {
  return valeur === undefined || valeur === null || valeur === '';
}

/**
 * Values of a new form: the draft when there is one, every field the draft leaves missing or empty taking its
 * default. Values the draft holds win, so an abandoned form comes back with its reference code and dates.
 */
export function valeursCreation(
  module: DefinitionModule,
  brouillon: ValeursFormulaire | undefined,
  maintenant: Date,
): ValeursFormulaire {
  const valeurs: ValeursFormulaire = { ...brouillon };
  for (const champ of module.champs) {
    if (estVide(valeurs[champ.cle])) valeurs[champ.cle] = valeurParDefaut(champ, maintenant);
  }
  return valeurs;
}

/** Values of an edit form: each field's stored value (empty when missing) and the record's id. */
export function valeursEdition(
  module: DefinitionModule,
  enregistrement: ValeursEnregistrement,
): ValeursFormulaire {
  const valeurs: ValeursFormulaire = {};
  for (const champ of module.champs) {
    const valeur = enregistrement[champ.cle];
    valeurs[champ.cle] = valeur === undefined || valeur === null ? '' : valeur;
  }
  valeurs['id'] = enregistrement['id'];
  return valeurs;
}

/** The version an edit is based on: the stored one, or 1 when it is missing or not a version number. */
export function versionDeBase(enregistrement: ValeursEnregistrement): number {
  const version = Number(enregistrement['version_enregistrement']);
  return Number.isInteger(version) && version >= 1 ? version : 1;
}

/** Fields shown (and checked) for these values, in definition order. */
export function champsAffiches(
  champs: readonly DefinitionChamp[],
  valeurs: ValeursEnregistrement,
): DefinitionChamp[] {
  return champs.filter((champ) => !champ.afficheSi || champ.afficheSi(valeurs));
}

/** Local-storage key of a module's draft; training drafts never fill a real form. */
export function cleBrouillon(moduleId: string, formation: boolean): string {
  return `dorven-draft-${moduleId}-${formation ? 'form' : 'op'}`;
}

/**
 * Reads a stored draft. Only the module's own fields with plain values are kept: a draft is outside input, and
 * an `id` slipped into it would turn a creation into an overwrite. Anything unreadable counts as no draft.
 */
export function lireBrouillon(module: DefinitionModule, texte: string | null): ValeursFormulaire | undefined {
  if (texte === null) return undefined;
  let brut: unknown;
  try {
    brut = JSON.parse(texte);
  } catch {
    return undefined;
  }
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) return undefined;
  const source = brut as Record<string, unknown>;
  const brouillon: ValeursFormulaire = {};
  for (const champ of module.champs) {
    if (!Object.hasOwn(source, champ.cle)) continue;
    const valeur = source[champ.cle];
    if (typeof valeur === 'string' || typeof valeur === 'boolean') brouillon[champ.cle] = valeur;
    else if (typeof valeur === 'number' && Number.isFinite(valeur)) brouillon[champ.cle] = valeur;
  }
  return brouillon;
}

/** Number of leading fields the quick-creation dialog offers. */
export const CHAMPS_CREATION_RAPIDE = 6;

function aValeurParDefaut(champ: DefinitionChamp): boolean {
  if (champ.auto || champ.type === 'date') return true;
  return (champ.type === 'statut' || champ.type === 'select') && (champ.options?.length ?? 0) > 0;
}

/**
 * Fields of the quick-creation dialog: the target's first six fields that are neither computed nor free text,
 * then every later required field of those kinds that starts empty. Without the latter a quick creation could
 * never pass the check of all required fields; fields with a default already pass it and stay out of the way.
 */
export function champsCreationRapide(module: DefinitionModule): DefinitionChamp[] {
  const saisissables = module.champs.filter((c) => c.type !== 'calcule' && c.type !== 'textarea');
  const tete = saisissables.slice(0, CHAMPS_CREATION_RAPIDE);
  const suite = saisissables
    .slice(CHAMPS_CREATION_RAPIDE)
    .filter((c) => c.obligatoire && !aValeurParDefaut(c));
  return [...tete, ...suite];
}

/** Tables of the five modules that the module's reference fields point to, each once. */
export function tablesReferencees(module: DefinitionModule): string[] {
  const tables: string[] = [];
  for (const champ of module.champs) {
    const table = champ.type === 'reference' ? champ.reference : undefined;
    if (table && moduleParTable(table) && !tables.includes(table)) tables.push(table);
  }
  return tables;
}

export interface SuggestionReference {
  /** What the field stores: the record's display label (a subject's code). */
  readonly valeur: string;
  /** What the record is called (a subject's name), shown beside the value; empty when unknown. */
  readonly nom: string;
}

/** The field naming a record of the table: its second list column, when that is a text field. */
function champNom(table: string | undefined): string | undefined {
  const module = table === undefined ? undefined : moduleParTable(table);
  const cle = module?.colonnes[1];
  return module?.champs.find((c) => c.cle === cle && c.type === 'texte')?.cle;
}

/**
 * Suggestions of a reference field: the display labels of the target's records, each once, with the name of
 * the record that holds it (the most recently listed one when several share a label).
 */
export function suggestionsReference(
  enregistrements: readonly ValeursEnregistrement[],
  table?: string,
): SuggestionReference[] {
  const cleNom = champNom(table);
  const parValeur = new Map<string, string>();
  for (const enregistrement of enregistrements) {
    const valeur = libelleEnregistrement(enregistrement);
    if (valeur === '') continue;
    const nom = cleNom === undefined ? '' : String(enregistrement[cleNom] ?? '').trim();
    if (!parValeur.has(valeur) || (parValeur.get(valeur) === '' && nom !== '')) parValeur.set(valeur, nom);
  }
  return [...parValeur].map(([valeur, nom]) => ({ valeur, nom: nom === valeur ? '' : nom }));
}

interface OrdreDuMode {
  readonly entree: readonly object[];
  readonly formation: boolean;
  readonly sortie: readonly object[];
}

// Each entry into a module asks again for the order of the same cached records. The last answer is kept per
// table, found through the table's first record (a record object belongs to one table), and given again when
// the same records come in the same stored order: checking that costs far less than sorting again. Only
// frozen records are remembered, since a record changed in place would keep its object and lose its order.
const derniersOrdres = new WeakMap<object, OrdreDuMode>();

function memesElements(a: readonly object[], b: readonly object[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i += 1) if (a[i] !== b[i]) return false;
  return true;
}

/**
 * The records a module screen shows: those of the current mode (a missing training flag counts as false), most
 * recently modified first. The sort is stable, so records with equal times keep their stored order.
 */
export function enregistrementsDuMode<T extends ValeursEnregistrement>(
  enregistrements: readonly T[],
  formation: boolean,
): T[] {
  const premier = enregistrements[0];
  const dernier = premier && derniersOrdres.get(premier);
  if (dernier && dernier.formation === formation && memesElements(dernier.entree, enregistrements)) {
    return [...(dernier.sortie as readonly T[])];
  }
  const sortie = ordreDuMode(enregistrements, formation);
  if (premier && enregistrements.every((e) => Object.isFrozen(e))) {
    derniersOrdres.set(premier, { entree: [...enregistrements], formation, sortie: [...sortie] });
  }
  return sortie;
}

function ordreDuMode<T extends ValeursEnregistrement>(
  enregistrements: readonly T[],
  formation: boolean,
): T[] {
  const gardes = enregistrements.filter((e) => (e['est_formation'] === true) === formation);
  const rangs = rangsCodes(gardes.map((e) => String(e['modifie_le'] ?? '')));
  return ordreParRangs(rangs, 'desc').map((i) => gardes[i] as T);
}
