import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MODULES } from '../../definition';
import { base, fermerBase } from './base-dorven';
import { ouvrirBaseDeTest } from './base-de-test';
import { NOM_CANAL_TABLES, type MessageTablesModifiees } from './cache-tables';
import {
  compterEnregistrements,
  ecrireEnregistrement,
  lireEnregistrements,
  supprimerEnregistrements,
} from './enregistrements';
import { effacerExemples, genererExemples } from './exemples';
import { restaurerTables } from './restauration';
import { appliquerTombstones } from './tombstones';

const T = 'matieres_programme';
const autresFenetres: BroadcastChannel[] = [];

function autreFenetre(): BroadcastChannel {
  const canal = new BroadcastChannel(NOM_CANAL_TABLES);
  autresFenetres.push(canal);
  return canal;
}

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
  await genererExemples('proprietaire');
  await ecrireEnregistrement(T, { id: 'm', op_uuid: 'op-m', code_matiere: 'MAT-M' }, 'proprietaire');
  await ecrireEnregistrement(T, { id: 'f', op_uuid: 'op-f' }, 'proprietaire', true);
  // Every table read once, so each operation below finds it cached.
  await compterEnregistrements();
});

afterEach(() => {
  for (const canal of autresFenetres.splice(0)) canal.close();
});

/** What the database itself holds, read past the cache. */
async function tablesEnBase() {
  const tables: Record<string, unknown[]> = {};
  for (const m of MODULES) tables[m.table] = await base().tableModule(m.table).toArray();
  return tables;
}

async function tablesLues() {
  const tables: Record<string, unknown[]> = {};
  for (const m of MODULES) tables[m.table] = await lireEnregistrements(m.table);
  return tables;
}

function comptesEnBase(tables: Record<string, unknown[]>) {
  return Object.fromEntries(
    MODULES.map((m) => [
      m.id,
      (tables[m.table] as { est_formation?: boolean }[]).filter((e) => e.est_formation !== true).length,
    ]),
  );
}

describe('module tables kept in memory', () => {
  it.each<[string, () => Promise<unknown>]>([
    [
      'a new record whose key sorts first',
      () => ecrireEnregistrement(T, { id: '0', code_matiere: 'A' }, 'p'),
    ],
    [
      'a new record whose key sorts last',
      () => ecrireEnregistrement(T, { id: 'zz', code_matiere: 'Z' }, 'p'),
    ],
    ['a modified record', () => ecrireEnregistrement(T, { id: 'm', code_matiere: 'MAT-M2' }, 'p')],
    ['a training record', () => ecrireEnregistrement(T, { id: 'f2' }, 'p', true)],
    [
      'a deletion, with an id that does not exist',
      () => supprimerEnregistrements(T, ['m', 'ex-module1-1', 'x'], 'p'),
    ],
    ['cleared examples', () => effacerExemples('p')],
    [
      'an example generated again after its deletion',
      async () => [await supprimerEnregistrements(T, ['ex-module1-1'], 'p'), await genererExemples('p')],
    ],
    ['a restore', () => restaurerTables({ [T]: [{ id: 'r1', est_formation: false }], budget_bac: [] }, 'p')],
    [
      'markers from elsewhere',
      () => appliquerTombstones([{ table: T, id: 'm', deleted_at: 'x', deleted_by: 'y' }], 'p'),
    ],
  ])('shows %s to the next read and count, in key order', async (_, operation) => {
    await operation();
    const enBase = await tablesEnBase();
    expect(await tablesLues()).toEqual(enBase);
    expect(await compterEnregistrements()).toEqual(comptesEnBase(enBase));
  });

  it('keeps the cache as the database when a restore fails', async () => {
    const avant = await tablesEnBase();
    await expect(restaurerTables({ [T]: [{ sans: 'id' }], budget_bac: [] }, 'p')).rejects.toThrow();
    expect(await tablesEnBase()).toEqual(avant);
    expect(await tablesLues()).toEqual(avant);
  });

  it('gives each reader its own array of frozen records, which later writes leave alone', async () => {
    const [a, b] = [await lireEnregistrements(T), await lireEnregistrements(T)];
    expect(a).not.toBe(b);
    a.pop();
    expect(await lireEnregistrements(T)).toHaveLength(b.length);
    expect(() => {
      (b[0] as Record<string, unknown>)['code_matiere'] = 'changé';
    }).toThrow(TypeError);

    const lus = [...b];
    await ecrireEnregistrement(T, { id: '0', code_matiere: 'A' }, 'p');
    await ecrireEnregistrement(T, { id: 'm', code_matiere: 'MAT-M2' }, 'p');
    await supprimerEnregistrements(T, ['ex-module1-1'], 'p');
    expect(b).toEqual(lus);
  });

  it('tells other windows of a commit, and drops a table another window changed', async () => {
    const recus: MessageTablesModifiees[] = [];
    autreFenetre().onmessage = (e: MessageEvent<MessageTablesModifiees>) => void recus.push(e.data);
    await supprimerEnregistrements(T, ['m'], 'p');
    await vi.waitFor(() => expect(recus).toEqual([{ base: base().name, tables: [T] }]));

    // Another window's write: straight to the shared storage, then its message.
    await base()
      .tableModule(T)
      .put({ ...(await lireEnregistrements(T))[0]!, id: 'autre' });
    expect((await lireEnregistrements(T)).map((e) => e.id)).not.toContain('autre');
    autreFenetre().postMessage({ base: base().name, tables: [T] });
    await vi.waitFor(async () => expect((await lireEnregistrements(T)).map((e) => e.id)).toContain('autre'));
  });
});
