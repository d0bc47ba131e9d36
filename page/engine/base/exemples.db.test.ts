import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { MODULES } from '../../definition';
import { base, fermerBase } from './base-dorven';
import { ouvrirBaseDeTest } from './base-de-test';
import { compterEnregistrements, ecrireEnregistrement } from './enregistrements';
import { effacerExemples, genererExemples } from './exemples';
import { lireJournal } from './journal';
import { lireTombstones } from './tombstones';

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
});

async function actions() {
  return (await lireJournal()).map((e) => [e.action, e.cible, e.details]);
}

describe('example rows', () => {
  it('loads three rows per module with their envelope and computed fields', async () => {
    expect(await genererExemples('proprietaire')).toBe(15);
    expect(await compterEnregistrements()).toEqual({
      module1: 3,
      module2: 3,
      module3: 3,
      module4: 3,
      module5: 3,
    });
    expect(await base().tableModule('matieres_programme').get('ex-module1-2')).toMatchObject({
      id: 'ex-module1-2',
      op_uuid: 'op-ex-module1-2',
      version_enregistrement: 1,
      cree_le: '2026-11-21T08:15:30.123Z',
      modifie_le: '2026-11-21T08:15:30.123Z',
      est_exemple: true,
      est_formation: false,
      code_matiere: 'MAT-BAC-002',
      reste_a_payer: 3000,
    });
    const convocations = await base().tableModule('epreuves_dossier_bac').toArray();
    expect(convocations.map((e) => [e.id, e.reste_a_payer])).toEqual([
      ['ex-module4-1', 0],
      ['ex-module4-2', 0],
      ['ex-module4-3', 5000],
    ]);
    expect(await lireTombstones()).toEqual([]);
  });

  it('creates only the missing rows, leaves existing ones alone and journals every run', async () => {
    await ecrireEnregistrement('budget_bac', { id: 'ex-module5-2', designation: 'modifié' }, 'proprietaire');
    expect(await genererExemples('proprietaire')).toBe(14);
    expect(await genererExemples('proprietaire')).toBe(0);
    expect((await base().tableModule('budget_bac').get('ex-module5-2'))?.designation).toBe('modifié');
    expect((await actions()).slice(1)).toEqual([
      ['GENERATION_EXEMPLES', 'tous_modules', 'nb=14'],
      ['GENERATION_EXEMPLES', 'tous_modules', 'nb=0'],
    ]);
  });

  it('clears only rows still flagged as examples and leaves no deletion marker', async () => {
    await genererExemples('proprietaire');
    // Saving an example through the form makes it an ordinary record.
    await ecrireEnregistrement(
      'matieres_programme',
      { id: 'ex-module1-1', est_exemple: false },
      'proprietaire',
    );
    await ecrireEnregistrement('planning_revisions', { id: 'propre' }, 'proprietaire');
    expect(await effacerExemples('proprietaire')).toBe(14);
    expect(await compterEnregistrements()).toEqual({
      module1: 1,
      module2: 1,
      module3: 0,
      module4: 0,
      module5: 0,
    });
    expect(await lireTombstones()).toEqual([]);
    expect(await effacerExemples('proprietaire')).toBe(0);
    expect((await actions()).slice(-2)).toEqual([
      ['EFFACEMENT_EXEMPLES', 'tous_modules', 'nb=14'],
      ['EFFACEMENT_EXEMPLES', 'tous_modules', 'nb=0'],
    ]);
  });

  it('numbers the example ids after their module, in definition order', async () => {
    await genererExemples('proprietaire');
    for (const module of MODULES) {
      const ids = (await base().tableModule(module.table).toArray()).map((e) => e.id).sort();
      expect(ids).toEqual([1, 2, 3].map((n) => `ex-${module.id}-${n}`));
    }
  });
});
