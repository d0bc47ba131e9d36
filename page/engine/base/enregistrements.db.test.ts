import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base, fermerBase } from './base-dorven';
import { ouvrirBaseDeTest, type HorlogeDeTest } from './base-de-test';
import {
  compterEnregistrements,
  ecrireEnregistrement,
  ecrireEnregistrements,
  lireEnregistrements,
  supprimerEnregistrements,
} from './enregistrements';
import { ajouterJournal, lireJournal, verifierJournal } from './journal';
import { fusionnerTombstones, lireTombstones } from './tombstones';

const T = 'matieres_programme';
let horloge: HorlogeDeTest;

beforeEach(async () => {
  fermerBase();
  horloge = await ouvrirBaseDeTest();
});

async function actions() {
  return (await lireJournal()).map((e) => [e.action, e.cible, e.details]);
}

describe('record write', () => {
  it('creates a record with its envelope and journals the creation', async () => {
    const e = await ecrireEnregistrement(
      T,
      { id: 'a', op_uuid: 'op1', code_matiere: 'MAT-1' },
      'proprietaire',
    );
    expect(e).toMatchObject({
      id: 'a',
      op_uuid: 'op1',
      version_enregistrement: 1,
      cree_le: '2026-11-21T08:15:30.123Z',
      modifie_le: '2026-11-21T08:15:30.123Z',
      est_formation: false,
      code_matiere: 'MAT-1',
    });
    expect(await base().tableModule(T).get('a')).toEqual(e);
    expect(await actions()).toEqual([['CREATION', `${T}:a`, 'version=1']]);
  });

  it('gives a new record and its write random UUIDs when none is carried', async () => {
    const e = await ecrireEnregistrement(T, { id: '', code_matiere: 'X' }, 'proprietaire');
    expect(e.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(e.op_uuid).not.toBe(e.id);
  });

  it.each([
    [
      'the same write id twice returns the stored record and journals nothing more',
      [{ op_uuid: 'op1' }, { op_uuid: 'op1', code_matiere: 'changé' }],
      { version_enregistrement: 1, code_matiere: 'MAT-1' },
      [['CREATION', `${T}:a`, 'version=1']],
    ],
    [
      'identical values under a new write id are a new version',
      [{ op_uuid: 'op1' }, { op_uuid: 'op2' }],
      { version_enregistrement: 2, code_matiere: 'MAT-1', op_uuid: 'op2' },
      [
        ['CREATION', `${T}:a`, 'version=1'],
        ['MODIFICATION', `${T}:a`, 'version=2'],
      ],
    ],
    [
      'a carried version and creation time are ignored',
      [{}, {}, { version_enregistrement: 7, cree_le: '1999-01-01T00:00:00.000Z' }],
      {
        version_enregistrement: 3,
        cree_le: '2026-11-21T08:15:30.123Z',
        modifie_le: '2026-11-21T08:15:32.123Z',
      },
      [
        ['CREATION', `${T}:a`, 'version=1'],
        ['MODIFICATION', `${T}:a`, 'version=2'],
        ['MODIFICATION', `${T}:a`, 'version=3'],
      ],
    ],
  ])('%s', async (_cas, ecritures, attendu, journal) => {
    let dernier;
    for (const valeurs of ecritures) {
      dernier = await ecrireEnregistrement(T, { id: 'a', code_matiere: 'MAT-1', ...valeurs }, 'proprietaire');
      horloge.avancer(1000);
    }
    expect(dernier).toMatchObject(attendu);
    expect(await base().tableModule(T).get('a')).toMatchObject(attendu);
    expect(await actions()).toEqual(journal);
  });

  it('keeps keys it does not know and overlays the stored ones', async () => {
    await ecrireEnregistrement(T, { id: 'a', code_matiere: 'A', cle_importee: 42 }, 'proprietaire');
    const e = await ecrireEnregistrement(T, { id: 'a', coefficient: 4 }, 'proprietaire');
    expect(e).toMatchObject({ code_matiere: 'A', cle_importee: 42, coefficient: 4 });
  });

  it.each([
    [
      false,
      [],
      [
        ['SUPPRESSION_GROUPEE', T, 'nb=1'],
        ['CREATION', `${T}:a`, 'version=1'],
      ],
    ],
    [true, ['a'], [['SUPPRESSION_GROUPEE', T, 'nb=1']]],
  ])(
    'writing a deleted record in training mode %s leaves the markers %j',
    async (formation, marques, journal) => {
      await supprimerEnregistrements(T, ['a'], 'proprietaire');
      const e = await ecrireEnregistrement(T, { id: 'a' }, 'proprietaire', formation);
      expect(e.est_formation).toBe(formation);
      expect((await lireTombstones()).map((m) => m.id)).toEqual(marques);
      expect(await actions()).toEqual(journal);
    },
  );

  it('rejects a table the definition does not declare, writing nothing', async () => {
    await expect(ecrireEnregistrement('clients', { id: 'a' }, 'proprietaire')).rejects.toThrow(/inconnue/);
    expect(await lireJournal()).toEqual([]);
  });

  it.each([
    ['the record cannot be stored', { id: 'a', rappel: () => 1 }],
    ['the journal entry cannot be added', { id: 'a', op_uuid: 'o' }],
  ])('rolls the whole write back when %s', async (_cas, valeurs) => {
    fermerBase();
    // Every journal entry gets the same id, so the second append of this test collides.
    await ouvrirBaseDeTest(undefined, () => 'meme-id');
    await supprimerEnregistrements(T, ['a'], 'proprietaire');
    await expect(ecrireEnregistrement(T, valeurs, 'proprietaire')).rejects.toThrow();
    expect(await base().tableModule(T).count()).toBe(0);
    expect((await lireTombstones()).map((m) => m.id)).toEqual(['a']);
    expect(await actions()).toEqual([['SUPPRESSION_GROUPEE', T, 'nb=1']]);
  });

  it('counts the records of each module without the training ones', async () => {
    await ecrireEnregistrement(T, { id: 'a' }, 'proprietaire');
    await ecrireEnregistrement(T, { id: 'b' }, 'proprietaire', true);
    await ecrireEnregistrement('budget_bac', { id: 'c' }, 'proprietaire');
    expect(await compterEnregistrements()).toEqual({
      module1: 1,
      module2: 0,
      module3: 0,
      module4: 0,
      module5: 1,
    });
  });
});

describe('bulk delete', () => {
  it('deletes the ids it finds, marks every id given and returns their number', async () => {
    await ecrireEnregistrement(T, { id: 'a' }, 'proprietaire');
    horloge.fixer('2026-11-22T10:00:00.000Z');
    expect(await supprimerEnregistrements(T, ['a', 'inconnu'], 'tuteur')).toBe(2);
    expect(await base().tableModule(T).count()).toBe(0);
    expect(await lireTombstones()).toEqual([
      { table: T, id: 'a', deleted_at: '2026-11-22T10:00:00.000Z', deleted_by: 'tuteur' },
      { table: T, id: 'inconnu', deleted_at: '2026-11-22T10:00:00.000Z', deleted_by: 'tuteur' },
    ]);
    expect((await actions()).at(-1)).toEqual(['SUPPRESSION_GROUPEE', T, 'nb=2']);
  });

  it('writes nothing for an empty list', async () => {
    expect(await supprimerEnregistrements(T, [], 'proprietaire')).toBe(0);
    expect(await lireJournal()).toEqual([]);
    expect(await base().meta.count()).toBe(0);
  });

  it('journals deletions in training mode too', async () => {
    await ecrireEnregistrement(T, { id: 'a' }, 'proprietaire', true);
    await supprimerEnregistrements(T, ['a'], 'proprietaire');
    expect(await actions()).toEqual([['SUPPRESSION_GROUPEE', T, 'nb=1']]);
  });

  it('keeps the place of a re-deleted id and only the last 2000 markers', async () => {
    const premiers = Array.from({ length: 1999 }, (_, i) => `p${i}`);
    await supprimerEnregistrements(T, premiers, 'proprietaire');
    horloge.fixer('2026-12-01T00:00:00.000Z');
    await supprimerEnregistrements(T, ['p0'], 'tuteur');
    let liste = await lireTombstones();
    expect(liste).toHaveLength(1999);
    expect(liste[0]).toEqual({
      table: T,
      id: 'p0',
      deleted_at: '2026-12-01T00:00:00.000Z',
      deleted_by: 'tuteur',
    });

    await supprimerEnregistrements(T, ['n1', 'n2', 'n3'], 'proprietaire');
    liste = await lireTombstones();
    expect(liste).toHaveLength(2000);
    expect(liste.slice(0, 2).map((m) => m.id)).toEqual(['p2', 'p3']);
    expect(liste.slice(-3).map((m) => m.id)).toEqual(['n1', 'n2', 'n3']);
  });

  it('merges received markers with the stored ones under the same rules', async () => {
    await supprimerEnregistrements(T, ['a', 'b'], 'proprietaire');
    const fusion = await fusionnerTombstones([
      { table: 'budget_bac', id: 'z', deleted_at: 't', deleted_by: 'x' },
      { table: T, id: 'a', deleted_at: 't', deleted_by: 'x' },
    ]);
    expect(fusion.map((m) => `${m.table}|${m.id}|${m.deleted_by}`)).toEqual([
      `${T}|a|x`,
      `${T}|b|proprietaire`,
      'budget_bac|z|x',
    ]);
    expect(await lireTombstones()).toEqual(fusion);
    expect(await verifierJournal()).toEqual({ intact: true, total: 1 });
  });
});

describe('batch write', () => {
  /** Opens a fresh database whose identifiers count up, so two runs draw the same ones in the same order. */
  async function baseNumerotee() {
    fermerBase();
    let n = 0;
    return ouvrirBaseDeTest(undefined, () => `uuid-${String((n += 1)).padStart(5, '0')}`);
  }

  const lot = [
    { id: 'b', op_uuid: 'op-b1', code_matiere: 'MAT-B' },
    { id: 'a', op_uuid: 'op-a2', code_matiere: 'MAT-A modifiée' },
    { id: 'c', op_uuid: 'op-c1', code_matiere: 'MAT-C' },
    { id: 'b', op_uuid: 'op-b2', code_matiere: 'MAT-B deux fois' },
    { id: 'c', op_uuid: 'op-c1', code_matiere: 'déjà appliquée' },
  ];

  async function etatApres(ecrire: () => Promise<unknown>) {
    await baseNumerotee();
    await ecrireEnregistrement(T, { id: 'a', op_uuid: 'op-a1', code_matiere: 'MAT-A' }, 'proprietaire');
    await fusionnerTombstones([{ table: T, id: 'c', deleted_at: 'x', deleted_by: 'y' }]);
    const lu = await lireEnregistrements(T);
    expect(lu).toHaveLength(1);
    await ecrire();
    return {
      table: await base().tableModule(T).toArray(),
      enCache: await lireEnregistrements(T),
      journal: await lireJournal(),
      marqueurs: await lireTombstones(),
      chaine: await verifierJournal(),
    };
  }

  it('stores, journals and lists exactly what the same writes one by one would', async () => {
    const unParUn = await etatApres(async () => {
      for (const valeurs of lot) await ecrireEnregistrement(T, valeurs, 'awa');
    });
    const parLot = await etatApres(() => ecrireEnregistrements(T, lot, 'awa'));
    expect(parLot).toEqual(unParUn);
    expect(parLot.chaine).toEqual({ intact: true, total: 5 });
    expect(parLot.enCache).toEqual(parLot.table);
    expect(parLot.marqueurs).toEqual([]);
    expect(parLot.table.map((e) => [e.id, e.version_enregistrement, e.code_matiere])).toEqual([
      ['a', 2, 'MAT-A modifiée'],
      ['b', 2, 'MAT-B deux fois'],
      ['c', 1, 'MAT-C'],
    ]);
  });

  it('returns the stored records in the order given, an applied write as it was', async () => {
    await baseNumerotee();
    const ecrits = await ecrireEnregistrements(T, lot, 'awa');
    expect(ecrits.map((e) => [e.id, e.op_uuid])).toEqual([
      ['b', 'op-b1'],
      ['a', 'op-a2'],
      ['c', 'op-c1'],
      ['b', 'op-b2'],
      ['c', 'op-c1'],
    ]);
  });

  it('chains after entries appended before and before entries appended after', async () => {
    await baseNumerotee();
    await ajouterJournal('awa', 'CONNEXION', 'awa', '');
    await ecrireEnregistrements(T, [{ code_matiere: '1' }, { code_matiere: '2' }], 'awa');
    await ecrireEnregistrement(T, { code_matiere: '3' }, 'awa');
    expect(await verifierJournal()).toEqual({ intact: true, total: 4 });
    const horodatages = (await lireJournal()).map((e) => e.horodatage);
    expect(new Set(horodatages).size).toBe(4);
  });

  it('in training mode journals nothing and leaves the markers', async () => {
    await baseNumerotee();
    await fusionnerTombstones([{ table: T, id: 'a', deleted_at: 'x', deleted_by: 'y' }]);
    await ecrireEnregistrements(T, [{ id: 'a', code_matiere: 'X' }], 'awa', true);
    expect(await lireJournal()).toEqual([]);
    expect(await lireTombstones()).toHaveLength(1);
    expect(await base().tableModule(T).get('a')).toMatchObject({ est_formation: true });
  });

  it('writes nothing for an empty list', async () => {
    expect(await ecrireEnregistrements(T, [], 'awa')).toEqual([]);
    expect(await lireJournal()).toEqual([]);
  });
});
