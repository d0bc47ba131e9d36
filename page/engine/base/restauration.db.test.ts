import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { MODULES } from '../../definition';
import { base, fermerBase } from './base-dorven';
import { ouvrirBaseDeTest } from './base-de-test';
import { supprimerEnregistrements } from './enregistrements';
import { genererExemples } from './exemples';
import { lireJournal, verifierJournal } from './journal';
import { restaurerTables } from './restauration';
import { lireTombstones } from './tombstones';

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
  await genererExemples('proprietaire');
  await supprimerEnregistrements('budget_bac', ['ancien'], 'proprietaire');
  await base().parametres.put({ cle: 'structure', valeur: { nomOrganisme: 'Avant' } });
  await base().comptes.put({ id: 'c1', identifiant: 'proprietaire' });
});

async function etat() {
  const tables: Record<string, string[]> = {};
  for (const m of MODULES) tables[m.table] = (await base().tableModule(m.table).toArray()).map((e) => e.id);
  return {
    tables,
    structure: (await base().parametres.get('structure'))?.valeur,
    comptes: await base().comptes.count(),
    marqueurs: await lireTombstones(),
  };
}

const exemplesDe = (table: string) => {
  const id = MODULES.find((m) => m.table === table)?.id;
  return [1, 2, 3].map((n) => `ex-${id}-${n}`);
};

describe('restore', () => {
  it.each([
    [
      'an empty list empties its table; missing tables stay as they were',
      { matieres_programme: [] },
      { tablesRestaurees: 1, lignesRestaurees: 0, structure: undefined },
      { matieres_programme: [], budget_bac: exemplesDe('budget_bac') },
    ],
    [
      'lists replace their tables row for row, and the identity is stored',
      {
        planning_revisions: [{ id: 'r1', theme_revise: 'x', version_enregistrement: 9 }, { id: 'r2' }],
        budget_bac: [{ id: 'b1' }],
        structure: { nomOrganisme: 'Après' },
        journal: [{ id: 'j' }],
        comptes: [],
      },
      { tablesRestaurees: 2, lignesRestaurees: 3, structure: { nomOrganisme: 'Après' } },
      {
        planning_revisions: ['r1', 'r2'],
        budget_bac: ['b1'],
        matieres_programme: exemplesDe('matieres_programme'),
      },
    ],
    [
      'values that are not lists or objects are ignored',
      { annales_bacs_blancs: 'rien', budget_bac: { id: 'x' }, structure: ['liste'] },
      { tablesRestaurees: 0, lignesRestaurees: 0, structure: undefined },
      { annales_bacs_blancs: exemplesDe('annales_bacs_blancs'), budget_bac: exemplesDe('budget_bac') },
    ],
  ])('%s', async (_cas, donnees, resultat, tables) => {
    const avant = await etat();
    expect(await restaurerTables(donnees, 'proprietaire')).toEqual(resultat);
    const apres = await etat();
    expect(apres.tables).toMatchObject(tables);
    expect(apres.structure).toEqual(resultat.structure ?? avant.structure);
    expect(apres.comptes).toBe(1);
    expect(apres.marqueurs).toEqual(avant.marqueurs);
    const derniere = (await lireJournal()).at(-1);
    expect([derniere?.action, derniere?.cible, derniere?.details]).toEqual([
      'RESTAURATION_SAUVEGARDE',
      'base_locale',
      `tables=${resultat.tablesRestaurees};lignes=${resultat.lignesRestaurees}`,
    ]);
  });

  it('stores restored rows exactly as given', async () => {
    const ligne = { id: 'r1', version_enregistrement: 9, op_uuid: 'o', champ_libre: [1, 2] };
    await restaurerTables({ planning_revisions: [ligne] }, 'proprietaire');
    expect(await base().tableModule('planning_revisions').get('r1')).toEqual(ligne);
  });

  it.each([
    [
      'a row without an id',
      { matieres_programme: [], budget_bac: [{ id: 'b1' }, { designation: 'sans id' }] },
    ],
    ['a row that is not an object', { matieres_programme: [{ id: 'm1' }], annales_bacs_blancs: [5] }],
  ])('a restore failing on %s changes nothing and journals nothing', async (_cas, donnees) => {
    const avant = await etat();
    const journal = await lireJournal();
    await expect(
      restaurerTables({ ...donnees, structure: { nomOrganisme: 'Après' } }, 'p'),
    ).rejects.toThrow();
    expect(await etat()).toEqual(avant);
    expect(await lireJournal()).toEqual(journal);
    expect(await verifierJournal()).toMatchObject({ intact: true });
  });
});
