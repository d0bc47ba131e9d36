import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base, fermerBase } from './base-dorven';
import { ouvrirBaseDeTest } from './base-de-test';
import { lireJournal, verifierJournal } from './journal';
import { STRUCTURE_DEFAUT } from '../structure';
import { enregistrerStructure, lireStructure } from './structure-stockee';

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
});

describe('stored structure', () => {
  it('reads the defaults before anything is stored', async () => {
    expect(await lireStructure()).toEqual(STRUCTURE_DEFAUT);
  });

  it('lays a partial stored row over the defaults', async () => {
    await base().parametres.put({ cle: 'structure', valeur: { nomOrganisme: 'Lycée Awa', paysCode: 'CD' } });
    expect(await lireStructure()).toEqual({ ...STRUCTURE_DEFAUT, nomOrganisme: 'Lycée Awa', paysCode: 'CD' });
  });

  it('stores the identity and journals MAJ_PARAMETRES with the organisation name', async () => {
    const structure = {
      ...STRUCTURE_DEFAUT,
      niveaux: [],
      nomOrganisme: 'Lycée Awa',
      villeSignature: 'Dakar',
    };
    await enregistrerStructure(structure, 'awa');
    expect(await lireStructure()).toEqual(structure);
    expect(await lireJournal()).toMatchObject([
      { utilisateur: 'awa', action: 'MAJ_PARAMETRES', cible: 'structure', details: 'Lycée Awa' },
    ]);
    expect(await verifierJournal()).toEqual({ intact: true, total: 1 });
  });
});
