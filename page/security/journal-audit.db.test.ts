import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base, fermerBase } from '../engine/base/base-dorven';
import { ouvrirBaseDeTest } from '../engine/base/base-de-test';
import { ajouterJournal, lireJournal } from '../engine/base/journal';
import {
  empreinteCourte,
  horodatageAffiche,
  lireDernieresEntrees,
  messageVerification,
  verifierJournal,
} from './journal-audit';

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
});

async function journalDe(nombre: number) {
  for (let i = 0; i < nombre; i++) await ajouterJournal('awa', 'CREATION', `budget_bac:${i}`, 'version=1');
  return lireJournal();
}

describe('journal verification', () => {
  it('reports a one-entry journal intact', async () => {
    await journalDe(1);
    expect(messageVerification(await verifierJournal())).toBe('Chaîne SHA-256 intacte (1 entrées).');
  });

  it.each([
    [
      'details of the third entry changed',
      async (ids: string[]) => {
        await base().journal.update(ids[2] as string, { details: 'version=9' });
      },
    ],
    [
      'third entry deleted',
      async (ids: string[]) => {
        await base().journal.delete(ids[2] as string);
      },
    ],
  ])('finds the anomaly at index 2 when the %s', async (_cas, alterer) => {
    const ids = (await journalDe(5)).map((e) => e.id);
    expect(await verifierJournal()).toEqual({ intact: true, total: 5 });
    await alterer(ids);
    const resultat = await verifierJournal();
    expect(resultat).toMatchObject({ intact: false, anomalieIndex: 2 });
    expect(messageVerification(resultat)).toBe("Anomalie détectée à l'index 2.");
  });
});

describe('journal screen', () => {
  it('lists the 80 latest entries, newest first', async () => {
    const toutes = await journalDe(83);
    const affichees = await lireDernieresEntrees();
    expect(affichees).toHaveLength(80);
    expect(affichees[0]).toEqual(toutes[82]);
    expect(affichees[79]).toEqual(toutes[3]);
  });

  it('formats the timestamp to the second and the fingerprint to 12 digits', () => {
    expect(horodatageAffiche('2026-11-21T08:15:30.123Z')).toBe('2026-11-21 08:15:30');
    expect(empreinteCourte('0123456789abcdef'.repeat(4))).toBe('0123456789ab');
  });
});
