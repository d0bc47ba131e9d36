import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base, fermerBase } from './base-dorven';
import { ouvrirBaseDeTest, type HorlogeDeTest } from './base-de-test';
import { HASH_INITIAL } from '../chaine-journal';
import { ecrireEnregistrement, supprimerEnregistrements } from './enregistrements';
import { effacerExemples, genererExemples } from './exemples';
import { ajouterJournal, lireJournal, verifierJournal } from './journal';
import { restaurerTables } from './restauration';
import { appliquerTombstones } from './tombstones';

let horloge: HorlogeDeTest;

beforeEach(async () => {
  fermerBase();
  horloge = await ouvrirBaseDeTest();
});

describe('audit journal', () => {
  it('starts the chain from 64 zeros and verifies a single entry', async () => {
    const entree = await ajouterJournal('proprietaire', 'INITIALISATION', 'appareil_maitre', 'Lycée');
    expect(entree).toMatchObject({
      horodatage: '2026-11-21T08:15:30.123Z',
      utilisateur: 'proprietaire',
      hash_precedent: HASH_INITIAL,
    });
    expect(entree.hash_courant).toMatch(/^[0-9a-f]{64}$/);
    expect(await verifierJournal()).toEqual({ intact: true, total: 1 });
  });

  it('keeps one chain, in time order, through mixed and simultaneous operations on a frozen clock', async () => {
    // The clock never moves: every entry must still get a later time than the one before.
    await Promise.all([
      ecrireEnregistrement('matieres_programme', { id: 'a' }, 'proprietaire'),
      ajouterJournal('proprietaire', 'MAJ_PARAMETRES', 'structure', 'Lycée'),
      ajouterJournal('proprietaire', 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete'),
      genererExemples('proprietaire'),
      supprimerEnregistrements('budget_bac', ['ex-module5-1'], 'proprietaire'),
      ecrireEnregistrement('matieres_programme', { id: 'a', op_uuid: 'o2' }, 'tuteur'),
    ]);
    await appliquerTombstones(
      [{ table: 'planning_revisions', id: 'ex-module2-1', deleted_at: 't', deleted_by: 'x' }],
      'collab_wifi',
    );
    await effacerExemples('proprietaire');
    await restaurerTables({ budget_bac: [] }, 'proprietaire');
    horloge.fixer('2026-11-21T08:00:00.000Z'); // a clock set back
    await ajouterJournal('proprietaire', 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete');

    const entrees = await lireJournal();
    expect(entrees).toHaveLength(10);
    const temps = entrees.map((e) => Date.parse(e.horodatage));
    expect(temps.every((t, i) => i === 0 || t > temps[i - 1]!)).toBe(true);
    expect(
      entrees.map((e, i) => e.hash_precedent === (entrees[i - 1]?.hash_courant ?? HASH_INITIAL)),
    ).not.toContain(false);
    expect(await verifierJournal()).toEqual({ intact: true, total: 10 });
  });

  it.each([
    ['a changed detail', async (ids: string[]) => base().journal.update(ids[2]!, { details: 'nb=999' })],
    ['a deleted entry', async (ids: string[]) => base().journal.delete(ids[2]!)],
  ])('finds %s at its position', async (_cas, alterer) => {
    for (let i = 0; i < 5; i++) await ajouterJournal('proprietaire', 'MAJ_PARAMETRES', 'structure', `n${i}`);
    await alterer((await lireJournal()).map((e) => e.id));
    expect(await verifierJournal()).toMatchObject({ intact: false, anomalieIndex: 2 });
    // Later appends chain onto the last entry; the anomaly stays where it occurred.
    await ajouterJournal('proprietaire', 'MAJ_PARAMETRES', 'structure', 'suite');
    expect(await verifierJournal()).toMatchObject({ intact: false, anomalieIndex: 2 });
  });

  it('chains onto the entries already stored when the page is reopened', async () => {
    await ajouterJournal('proprietaire', 'MAJ_PARAMETRES', 'structure', 'a');
    const nom = base().name;
    fermerBase();
    const { ouvrirBase } = await import('./base-dorven');
    await ouvrirBase({ nom, sources: { maintenant: () => new Date('2026-11-21T08:15:30.123Z') } });
    await ajouterJournal('proprietaire', 'MAJ_PARAMETRES', 'structure', 'b');
    const entrees = await lireJournal();
    expect(entrees.map((e) => e.horodatage)).toEqual([
      '2026-11-21T08:15:30.123Z',
      '2026-11-21T08:15:30.124Z',
    ]);
    expect(await verifierJournal()).toEqual({ intact: true, total: 2 });
  });
});
