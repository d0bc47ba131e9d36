import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { base, fermerBase } from './base-dorven';
import { ouvrirBaseDeTest } from './base-de-test';
import { ecrireEnregistrement } from './enregistrements';
import { ajouterJournal, lireJournal, verifierJournal } from './journal';

const T = 'matieres_programme';

// The second journal entry reuses the first one's id, so its append fails on the key; later ids are fresh.
beforeEach(async () => {
  fermerBase();
  const ids = ['j1', 'j1', 'j2'];
  await ouvrirBaseDeTest(undefined, () => ids.shift() ?? 'j-fin');
});

const noter = (details: string) => () =>
  ajouterJournal('proprietaire', 'MAJ_PARAMETRES', 'structure', details);
const ecrire = (id: string) => () => ecrireEnregistrement(T, { id, op_uuid: `op-${id}` }, 'proprietaire');

describe('the write queue after a failed journal append', () => {
  it.each([
    ['a journal entry fails, a record write follows', noter('echec'), ecrire('b'), ['premier', 'CREATION']],
    ['a record write fails, a journal entry follows', ecrire('a'), noter('suite'), ['premier', 'suite']],
  ])('%s: the next operation still runs', async (_cas, echoue, suivante, attendus) => {
    // Queued together: the failing operation and the next one wait behind the first append.
    const operations = [noter('premier')(), echoue(), suivante()];
    const [premier, echec, suite] = await Promise.allSettled(operations);
    expect([premier?.status, echec?.status, suite?.status]).toEqual(['fulfilled', 'rejected', 'fulfilled']);
    const entrees = await lireJournal();
    expect(entrees.map((e) => (e.action === 'CREATION' ? e.action : e.details))).toEqual(attendus);
    expect(await verifierJournal()).toEqual({ intact: true, total: 2 });
    // A record write whose append failed leaves no record behind.
    expect(await base().tableModule(T).get('a')).toBeUndefined();
  });
});
