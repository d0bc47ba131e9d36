// The page database: one Dexie instance opened at start-up and kept for the page's lifetime.
import { Dexie, type Table } from 'dexie';
import { APPLICATION, MODULES, moduleParTable } from '../../definition';
import { nomBase, schemaBase } from '../schema';
import { SOURCES_REELLES, type SourcesBase } from '../sources';
import type { Enregistrement, EntreeJournal, LigneCleValeur } from '../types';

export class BaseDorven extends Dexie {
  declare readonly comptes: Table<Record<string, unknown>, string>;
  declare readonly parametres: Table<LigneCleValeur, string>;
  declare readonly journal: Table<EntreeJournal, string>;
  declare readonly meta: Table<LigneCleValeur, string>;
  declare readonly formation: Table<Record<string, unknown>, string>;

  constructor(nom: string) {
    super(nom, fabriqueSansSondeSafari14());
    this.version(1).stores(schemaBase(MODULES));
  }

  /** The table of a module; any table the definition does not declare is a programmer error. */
  tableModule(table: string): Table<Enregistrement, string> {
    if (!moduleParTable(table)) throw new Error(`Table de module inconnue : ${table}`);
    return this.table(table);
  }
}

/**
 * Dexie waits at every open for `indexedDB.databases()` when the user agent says Safari (WebKitGTK's does): a
 * workaround for Safari 14, whose first open could hang. It applies only to the global factory, so any other
 * engine gets the same factory under another identity, each method bound to it, and opens without the probe.
 */
export function fabriqueSansSondeSafari14(
  agent: string = globalThis.navigator?.userAgent ?? '',
  fabrique: IDBFactory | undefined = globalThis.indexedDB,
): { indexedDB?: IDBFactory } {
  if (!fabrique || /Version\/14\.[\d.]+( Mobile\/\w+)? Safari\//.test(agent)) return {};
  const liee: IDBFactory = {
    open: fabrique.open.bind(fabrique),
    deleteDatabase: fabrique.deleteDatabase.bind(fabrique),
    databases: fabrique.databases.bind(fabrique),
    cmp: fabrique.cmp.bind(fabrique),
  };
  return { indexedDB: liee };
}

export interface ContexteBase {
  readonly db: BaseDorven;
  readonly sources: SourcesBase;
}

let courant: ContexteBase | null = null;

export interface OptionsOuverture {
  /** Database name; tests and the benchmark use their own. */
  readonly nom?: string;
  readonly sources?: Partial<SourcesBase>;
}

/** Opens the database (closing any previously opened one) and makes it the one the operations use. */
export async function ouvrirBase(options: OptionsOuverture = {}): Promise<BaseDorven> {
  fermerBase();
  const db = new BaseDorven(options.nom ?? nomBase(APPLICATION.identifiantPaquet));
  await db.open();
  courant = { db, sources: { ...SOURCES_REELLES, ...options.sources } };
  return db;
}

export function fermerBase(): void {
  courant?.db.close();
  courant = null;
}

export function contexteBase(): ContexteBase {
  if (!courant) throw new Error("La base locale n'est pas ouverte.");
  return courant;
}

/**
 * The clock and identifiers of the open database, or the real ones when none is open: a collaborator's page
 * keeps no database but must still stamp what it sends with the same clock the owner's writes use.
 */
export function sourcesCourantes(): SourcesBase {
  return courant?.sources ?? SOURCES_REELLES;
}

export function base(): BaseDorven {
  return contexteBase().db;
}

/** Current time as ISO 8601 UTC text with milliseconds. */
export function maintenantIso(): string {
  return contexteBase().sources.maintenant().toISOString();
}
