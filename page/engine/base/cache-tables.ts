// Module tables kept in memory once read. The list view holds every record of its table anyway, and reading a
// large table back from IndexedDB on each entry into a module costs most of the entry time.
//
// Only the engine's write operations change module tables, and each tells this cache once its transaction has
// committed: the cache is patched or the table dropped, never ahead of the database. Other windows on the same
// storage learn of a commit through a broadcast and drop their copy of the table.
//
// Cached records are frozen and shared between readers. A cached array is patched in place by each write, so
// a write with a large list open costs no copy of the table: readers take the rows at once or copy them.
import type { BaseDorven } from './base-dorven';
import { signalerChangement } from './changements';
import type { Enregistrement } from '../types';

type Lignes = readonly Enregistrement[];

interface TableEnCache {
  /** The rows in primary-key order, as IndexedDB returns them. */
  readonly lignes: Enregistrement[];
  /** Every key is text, so a row can be placed with `<`, which orders text as IndexedDB does. */
  readonly clesTexte: boolean;
}

interface EtatCache {
  readonly db: BaseDorven;
  readonly tables: Map<string, TableEnCache>;
  readonly lectures: Map<string, Promise<Lignes>>;
  /** Bumped on every change, so that a read started before it does not fill the cache afterwards. */
  readonly generations: Map<string, number>;
}

export const NOM_CANAL_TABLES = 'dorven-tables-modifiees';

/** What a window broadcasts after a commit: which tables of which database changed. */
export interface MessageTablesModifiees {
  readonly base: string;
  readonly tables: readonly string[];
}

let etat: EtatCache | null = null;
let canal: BroadcastChannel | null | undefined;

type EcouteurTables = (tables: readonly string[]) => void;
const ecouteurs = new Set<EcouteurTables>();

/**
 * Calls `ecouteur` after each commit to module tables, in this window or another one on the same storage, so
 * that a screen showing those tables can read them again. Returns the unsubscription.
 */
export function ecouterTablesModifiees(ecouteur: EcouteurTables): () => void {
  ecouteurs.add(ecouteur);
  return () => ecouteurs.delete(ecouteur);
}

function annoncer(tables: readonly string[]): void {
  for (const ecouteur of [...ecouteurs]) ecouteur(tables);
}

function etatPour(db: BaseDorven): EtatCache {
  if (etat?.db !== db) {
    etat = { db, tables: new Map(), lectures: new Map(), generations: new Map() };
    ecouterAutresFenetres();
  }
  return etat;
}

function oublier(e: EtatCache, table: string): void {
  e.tables.delete(table);
  e.lectures.delete(table);
  e.generations.set(table, (e.generations.get(table) ?? 0) + 1);
  signalerChangement();
}

function lireMessage(donnees: unknown): MessageTablesModifiees | null {
  if (typeof donnees !== 'object' || donnees === null) return null;
  const { base, tables } = donnees as Record<string, unknown>;
  if (typeof base !== 'string' || !Array.isArray(tables)) return null;
  return { base, tables: tables.filter((t): t is string => typeof t === 'string') };
}

/** Opens the channel once; without BroadcastChannel (Node before 18) there is only this window to keep. */
function ecouterAutresFenetres(): void {
  if (canal !== undefined) return;
  if (typeof BroadcastChannel === 'undefined') {
    canal = null;
    return;
  }
  canal = new BroadcastChannel(NOM_CANAL_TABLES);
  canal.onmessage = (evenement: MessageEvent<unknown>) => {
    const message = lireMessage(evenement.data);
    if (!message || !etat || etat.db.name !== message.base) return;
    for (const table of message.tables) oublier(etat, table);
    annoncer(message.tables);
  };
  // Node keeps a process alive while a channel is open; a listener alone must not.
  (canal as { unref?: () => void }).unref?.();
}

function diffuser(db: BaseDorven, tables: readonly string[]): void {
  if (tables.length === 0) return;
  ecouterAutresFenetres();
  const message: MessageTablesModifiees = { base: db.name, tables: [...tables] };
  canal?.postMessage(message);
  annoncer(message.tables);
}

function figer(lues: Enregistrement[]): TableEnCache {
  for (const ligne of lues) Object.freeze(ligne);
  return { lignes: lues, clesTexte: lues.every((l) => typeof l.id === 'string') };
}

/**
 * The rows of a module table, read from the database on the first call and from memory afterwards. The array
 * is shared and changes with the next write: read it before awaiting anything, copy it to keep it.
 */
export function lireTableEnCache(db: BaseDorven, table: string): Promise<Lignes> {
  const e = etatPour(db);
  const enCache = e.tables.get(table);
  if (enCache) return Promise.resolve(enCache.lignes);
  const enCours = e.lectures.get(table);
  if (enCours) return enCours;
  const generation = e.generations.get(table) ?? 0;
  const lecture = db
    .tableModule(table)
    .toArray()
    .then((lues) => {
      const lue = figer(lues);
      if (etat === e && (e.generations.get(table) ?? 0) === generation) e.tables.set(table, lue);
      return lue.lignes;
    });
  e.lectures.set(table, lecture);
  const finir = () => {
    if (e.lectures.get(table) === lecture) e.lectures.delete(table);
  };
  lecture.then(finir, finir);
  return lecture;
}

/** First position whose key is not below `id`, in rows ordered by text key. */
function position(lignes: Lignes, id: string): number {
  let bas = 0;
  let haut = lignes.length;
  while (bas < haut) {
    const milieu = (bas + haut) >>> 1;
    if ((lignes[milieu]?.id as string) < id) bas = milieu + 1;
    else haut = milieu;
  }
  return bas;
}

/** After the commit of a write of `enregistrement` into `table`. */
export function noterEcriture(db: BaseDorven, table: string, enregistrement: Enregistrement): void {
  const e = etatPour(db);
  const avant = e.tables.get(table);
  oublier(e, table);
  if (avant?.clesTexte && typeof enregistrement.id === 'string') {
    // The stored form is a structured clone of the written object: keep the same, not the caller's object.
    const stocke = Object.freeze(structuredClone(enregistrement));
    const { lignes } = avant;
    const i = position(lignes, stocke.id);
    if (lignes[i]?.id === stocke.id) lignes[i] = stocke;
    else lignes.splice(i, 0, stocke);
    e.tables.set(table, avant);
  }
  diffuser(db, [table]);
}

/**
 * After the commit of a batch of writes into `table`: the rows merged into the cached copy in one pass, and one
 * announcement for the whole batch, so a batch of ten thousand costs neither ten thousand broadcasts nor ten
 * thousand shifts of the array.
 */
export function noterEcritures(
  db: BaseDorven,
  table: string,
  enregistrements: readonly Enregistrement[],
): void {
  if (enregistrements.length === 0) return;
  const e = etatPour(db);
  const avant = e.tables.get(table);
  oublier(e, table);
  if (avant?.clesTexte && enregistrements.every((n) => typeof n.id === 'string')) {
    const parId = new Map<string, Enregistrement>();
    for (const n of enregistrements) parId.set(n.id, Object.freeze(structuredClone(n)));
    const nouveaux = [...parId.values()].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
    const { lignes } = avant;
    const fusion: Enregistrement[] = [];
    let j = 0;
    for (const ligne of lignes) {
      while (j < nouveaux.length && (nouveaux[j] as Enregistrement).id < ligne.id)
        fusion.push(nouveaux[j++] as Enregistrement);
      if (j < nouveaux.length && (nouveaux[j] as Enregistrement).id === ligne.id)
        fusion.push(nouveaux[j++] as Enregistrement);
      else fusion.push(ligne);
    }
    while (j < nouveaux.length) fusion.push(nouveaux[j++] as Enregistrement);
    // Readers hold this very array: refill it rather than replace it.
    lignes.length = fusion.length;
    for (let i = 0; i < fusion.length; i += 1) lignes[i] = fusion[i] as Enregistrement;
    e.tables.set(table, avant);
  }
  diffuser(db, [table]);
}

/** After the commit of a deletion of `ids` from `table`. */
export function noterSuppression(db: BaseDorven, table: string, ids: readonly string[]): void {
  const e = etatPour(db);
  const avant = e.tables.get(table);
  oublier(e, table);
  if (avant) {
    const retires = new Set<unknown>(ids);
    const { lignes } = avant;
    let gardees = 0;
    for (const ligne of lignes) if (!retires.has(ligne.id)) lignes[gardees++] = ligne;
    lignes.length = gardees;
    e.tables.set(table, avant);
  }
  diffuser(db, [table]);
}

/** After the commit of any other change to these tables: the next read goes back to the database. */
export function noterTablesModifiees(db: BaseDorven, tables: readonly string[]): void {
  const e = etatPour(db);
  for (const table of tables) oublier(e, table);
  diffuser(db, tables);
}
