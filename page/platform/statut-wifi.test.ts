import { describe, expect, it } from 'vitest';
import { lireMutationWifi, normaliserMutationsTirees } from './statut-wifi';

const UPSERT = {
  op_uuid: 'op-1',
  type: 'upsert',
  table: 'budget_bac',
  record: { id: 'r1', libelle: 'Annales', version_enregistrement: 2 },
  utilisateur: 'awa',
};
const DELETE = { op_uuid: 'op-2', type: 'delete', table: 'budget_bac', id: 'r1', utilisateur: 'awa' };

describe('a pulled change', () => {
  it.each([
    ['an upsert', UPSERT, UPSERT],
    ['a delete', DELETE, DELETE],
    [
      'a change without a user, credited to the default',
      { ...DELETE, utilisateur: '' },
      { ...DELETE, utilisateur: 'collab_wifi' },
    ],
    ['a delete ignores a stray record', { ...DELETE, record: { id: 'x' } }, DELETE],
  ])('keeps %s', (_cas, brut, attendu) => {
    expect(lireMutationWifi(brut)).toEqual(attendu);
  });

  it.each([
    ['not an object', 'upsert'],
    ['no operation id', { ...UPSERT, op_uuid: undefined }],
    ['an empty table', { ...UPSERT, table: '' }],
    ['an unknown type', { ...UPSERT, type: 'patch' }],
    ['an upsert without a record', { ...UPSERT, record: undefined }],
    ['an upsert whose record is a list', { ...UPSERT, record: [{ id: 'r1' }] }],
    ['an upsert whose record has no text id', { ...UPSERT, record: { id: 7 } }],
    ['a delete without an id', { ...DELETE, id: '' }],
  ])('drops %s', (_cas, brut) => {
    expect(lireMutationWifi(brut)).toBeUndefined();
  });
});

describe('a pull', () => {
  it('keeps the well-formed changes in order and counts the others', () => {
    const tire = normaliserMutationsTirees(
      JSON.stringify({ mutations: [UPSERT, { type: 'delete' }, DELETE, null], revision: 9 }),
    );
    expect(tire.mutations).toEqual([UPSERT, DELETE]);
    expect(tire.mutationsIgnorees).toBe(2);
    expect(tire.revision).toBe(9);
  });

  it.each([
    ['null, unchanged since the last pull', null, null],
    ['absent', undefined, null],
    ['an empty list, everything removed', [], []],
    ['a list', [{ id: 'c1' }], [{ id: 'c1' }]],
  ])('tells updated accounts and invitations that are %s', (_cas, maj, attendu) => {
    const tire = normaliserMutationsTirees({ comptes_maj: maj, invitations_maj: maj });
    expect(tire.comptes_maj).toEqual(attendu);
    expect(tire.invitations_maj).toEqual(attendu);
  });
});
