import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base, fermerBase } from './base-dorven';
import { ouvrirBaseDeTest } from './base-de-test';
import { genererExemples } from './exemples';
import { lireJournal } from './journal';
import { appliquerTombstones, lireTombstones } from './tombstones';

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
  await genererExemples('proprietaire');
});

const marqueur = (table: string, id: string) => ({
  table,
  id,
  deleted_at: '2026-11-22T00:00:00.000Z',
  deleted_by: 'x',
});

describe('applying received deletion markers', () => {
  it('deletes the records of the five tables, keeps every marker and journals the count', async () => {
    const recus = [
      marqueur('matieres_programme', 'ex-module1-1'),
      marqueur('clients', 'ex-module1-2'),
      marqueur('budget_bac', 'absent'),
      marqueur('budget_bac', ''),
      marqueur('budget_bac', 'ex-module5-3'),
    ];
    expect(await appliquerTombstones(recus, 'collab_wifi')).toBe(2);
    expect(await base().tableModule('matieres_programme').count()).toBe(2);
    expect(await base().tableModule('budget_bac').count()).toBe(2);
    expect(await lireTombstones()).toEqual(recus);
    const derniere = (await lireJournal()).at(-1);
    expect([derniere?.utilisateur, derniere?.action, derniere?.cible, derniere?.details]).toEqual([
      'collab_wifi',
      'SYNC_TOMBSTONES',
      'sync_locale',
      'nb=2',
    ]);
  });

  it.each([
    ['no marker', []],
    [
      'only markers of unknown records or tables',
      [marqueur('clients', 'ex-module1-1'), marqueur('budget_bac', 'z')],
    ],
  ])('with %s nothing is journalled', async (_cas, recus) => {
    const avant = (await lireJournal()).length;
    expect(await appliquerTombstones(recus, 'p')).toBe(0);
    expect(await lireJournal()).toHaveLength(avant);
    expect(await lireTombstones()).toEqual(recus);
  });
});
