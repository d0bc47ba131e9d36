import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../engine/types';
import {
  comparerPaquet,
  construirePaquetSync,
  lirePaquetSync,
  nomFichierPaquet,
  versionResolue,
} from './paquet-sync';
import { construireSnapshot } from './snapshot';
import { structureParDefaut } from '../engine/structure';

const T = 'budget_bac';

function fiche(id: string, version: number, autres: Record<string, unknown> = {}): Enregistrement {
  return {
    id,
    op_uuid: `op-${id}-${version}`,
    version_enregistrement: version,
    cree_le: '2026-12-01T08:00:00.000Z',
    modifie_le: `2026-12-0${version}T08:00:00.000Z`,
    est_formation: false,
    montant: 100,
    ...autres,
  };
}

describe('comparerPaquet', () => {
  const local = fiche('a', 5);
  it.each([
    ['a record the device lacks is added', fiche('b', 1), 'ajoutes'],
    ['an older version changes nothing', fiche('a', 3, { montant: 1 }), null],
    ['a newer version replaces', fiche('a', 6, { montant: 1 }), 'remplaces'],
    ['the same version with another amount is a conflict', fiche('a', 5, { montant: 250 }), 'conflits'],
    [
      'the same version differing only in modifie_le and op_uuid changes nothing',
      { ...local, modifie_le: 'autre', op_uuid: 'autre' },
      null,
    ],
  ])('%s', (_cas, recu, issue) => {
    const resultat = comparerPaquet([local], [recu], T);
    const attendu = { ajoutes: [] as unknown[], remplaces: [] as unknown[], conflits: [] as unknown[] };
    if (issue === 'conflits')
      attendu.conflits = [{ table: T, id: 'a', local, distant: recu, source: 'paquet' }];
    else if (issue) attendu[issue as 'ajoutes' | 'remplaces'] = [recu];
    expect(resultat).toEqual(attendu);
  });
});

describe('package files', () => {
  it('carries no training record and reads back what it wrote', () => {
    const texte = construirePaquetSync(
      { [T]: [fiche('a', 1), fiche('f', 1, { est_formation: true })] },
      [{ table: T, id: 'z', deleted_at: '2026-12-01T00:00:00.000Z', deleted_by: 'x' }],
      new Date('2026-12-14T10:00:00.000Z'),
    );
    expect(texte).toContain('\n  "version_format": 1,');
    const lu = lirePaquetSync(texte);
    expect(lu.ok && lu.paquet.tables[T]?.map((e) => e.id)).toEqual(['a']);
    expect(lu.ok && lu.paquet.tombstones).toHaveLength(1);
  });

  it.each([
    ['{}', true],
    ['[1,2', false],
    ['[1,2]', false],
    ['"texte"', false],
    ['{"tables":{"budget_bac":[1,{"montant":3},{"id":"ok"}]}}', true],
  ])('reads %s at the edge', (texte, ok) => {
    const lu = lirePaquetSync(texte);
    expect(lu.ok).toBe(ok);
    if (!lu.ok) expect(lu.message).toBe('Fichier de synchronisation invalide.');
    else expect(Object.values(lu.paquet.tables).flat().length).toBeLessThanOrEqual(1);
  });

  it('names the file with the lower-case prefix and the milliseconds', () => {
    expect(nomFichierPaquet('BAC', new Date(1_700_000_000_000))).toBe('sync-bac-1700000000000.json');
  });
});

describe('versionResolue', () => {
  it.each([
    ['local', 4, 7, 8, 150],
    ['distant', 4, 7, 8, 250],
    ['local', 0, 0, 2, 150],
  ] as const)('choice %s over versions %i and %i writes version %i', (choix, vl, vd, v, montant) => {
    const conflit = {
      table: T,
      id: 'a',
      local: fiche('a', vl, { montant: 150 }),
      distant: fiche('a', vd, { montant: 250 }),
      source: 'paquet' as const,
    };
    const ecrit = versionResolue(conflit, choix, new Date('2026-12-14T10:00:00.000Z'), () => 'neuf');
    expect(ecrit).toMatchObject({ version_enregistrement: v, montant, op_uuid: 'neuf' });
    expect(ecrit.modifie_le).toBe('2026-12-14T10:00:00.000Z');
  });
});

describe('construireSnapshot', () => {
  it('publishes every member in order and never a training record', () => {
    const texte = construireSnapshot({
      structure: structureParDefaut(),
      comptes: [{ id: 'p', identifiant: 'proprietaire', sel_hex: 'ab' }],
      invitations: [],
      tables: { [T]: [fiche('a', 1), fiche('f', 1, { est_formation: true })] },
      tombstones: [],
    });
    const snapshot = JSON.parse(texte) as Record<string, unknown>;
    expect(Object.keys(snapshot)).toEqual([
      'app_nom',
      'app_version',
      'identifiant_paquet',
      'structure',
      'comptes',
      'invitations',
      'tables',
      'tombstones',
    ]);
    const tables = snapshot.tables as Record<string, Enregistrement[]>;
    expect(Object.keys(tables)).toHaveLength(5);
    expect(tables[T]?.map((e) => e.id)).toEqual(['a']);
    expect(texte).not.toContain('\n');
  });
});
