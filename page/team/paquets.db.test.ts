import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import { fermerBase } from '../engine/base/base-dorven';
import { ouvrirBaseDeTest } from '../engine/base/base-de-test';
import { stockerEnregistrementsTels } from '../engine/base/equipe-stockee';
import { lireEnregistrements } from '../engine/base/enregistrements';
import { lireJournal } from '../engine/base/journal';
import { lireTombstones } from '../engine/base/tombstones';
import type { Enregistrement } from '../engine/types';
import { creerSynchro, hoteDeTest, T } from './hote-synchro-de-test';
import { importerPaquetSync, resoudreConflitSurMaitre } from './paquets';
import { ajouterConflits, etatSynchro, reporterConflits, retirerPremierConflit } from './synchronisation';

const paquet = (version: number, montant: number) =>
  JSON.stringify({
    tables: {
      [T]: [{ id: 'a', version_enregistrement: version, op_uuid: 'p', montant, est_formation: false }],
    },
  });

function fiche(id: string, montant: number): Enregistrement {
  return {
    id,
    op_uuid: `op-${id}`,
    version_enregistrement: 1,
    cree_le: '2026-11-20T08:00:00.000Z',
    modifie_le: '2026-11-20T08:00:00.000Z',
    est_formation: false,
    montant,
  };
}

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
  // The page's one sync outlives each test's database: pending conflicts of a test end with it.
  while (etatSynchro().conflits.length > 0) await retirerPremierConflit();
});

describe('packages and conflicts', () => {
  it('answers with the counts, keeps conflicts after "Reporter" and a reload, and resolves them', async () => {
    expect(await importerPaquetSync('{}', 'proprietaire')).toBe(
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
    expect(await importerPaquetSync('[1,2', 'proprietaire')).toBe('Fichier de synchronisation invalide.');
    expect(await importerPaquetSync(paquet(1, 10), 'proprietaire')).toContain('1 ajouté(s)');
    expect(await importerPaquetSync(paquet(1, 99), 'proprietaire')).toContain('1 conflit(s) à arbitrer.');

    reporterConflits();
    expect(etatSynchro().dialogueConflits).toBe(false);
    const relue = creerSynchro(hoteDeTest().hote);
    await relue.charger();
    expect(relue.lireEtat().conflits).toHaveLength(1);
    expect(relue.lireEtat().dialogueConflits).toBe(true);

    const conflit = etatSynchro().conflits[0];
    if (!conflit) throw new Error('conflit attendu');
    expect(await resoudreConflitSurMaitre(conflit, 'distant', 'proprietaire')).toBe(
      'Conflit résolu sur a (version distante appliquée).',
    );
    expect(await lireEnregistrements(T)).toEqual([
      expect.objectContaining({ montant: 99, version_enregistrement: 2 }),
    ]);
    expect(etatSynchro().conflits).toEqual([]);
  });

  it.each([
    ['local', 'CONFLIT_RESOLU_LOCAL', 30, 'Conflit résolu sur fiche-conf (version locale conservée).'],
    ['distant', 'CONFLIT_RESOLU_DISTANT', 45, 'Conflit résolu sur fiche-conf (version distante appliquée).'],
  ] as const)(
    'a conflict settled "%s" keeps that side and journals %s',
    async (choix, code, montant, texte) => {
      const local = { ...fiche('fiche-conflit-1', 30), version_enregistrement: 4 };
      const distant = { ...fiche('fiche-conflit-1', 45), version_enregistrement: 6 };
      await stockerEnregistrementsTels(T, [local]);
      await ajouterConflits([{ table: T, id: local.id, local, distant, source: 'paquet' }]);
      const conflit = etatSynchro().conflits[0];
      if (!conflit) throw new Error('conflit attendu');
      expect(await resoudreConflitSurMaitre(conflit, choix, 'awa')).toBe(texte);
      expect(await lireEnregistrements(T)).toEqual([
        expect.objectContaining({ montant, version_enregistrement: 7 }),
      ]);
      expect((await lireJournal()).map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
        ['awa', code, `${T}:fiche-conflit-1`, 'version=7'],
      ]);
    },
  );

  it('applies the deletion markers a package carries, once', async () => {
    await stockerEnregistrementsTels(T, [fiche('a', 1), fiche('b', 2)]);
    const texte = JSON.stringify({
      tables: { [T]: [fiche('c', 3)] },
      tombstones: [
        { table: T, id: 'a', deleted_at: '2026-11-21T07:00:00.000Z', deleted_by: 'tuteur1' },
        { table: T, id: 'absente', deleted_at: '2026-11-21T07:00:00.000Z', deleted_by: 'tuteur1' },
      ],
    });
    expect(await importerPaquetSync(texte, 'awa')).toBe(
      'Synchronisation : 1 ajouté(s), 0 mis à jour, 1 supprimé(s), 0 conflit(s) à arbitrer.',
    );
    expect((await lireEnregistrements(T)).map((e) => e.id)).toEqual(['b', 'c']);
    expect((await lireTombstones()).map((m) => m.id).sort()).toEqual(['a', 'absente']);
    expect((await lireJournal()).map((e) => [e.utilisateur, e.action, e.details])).toEqual([
      ['awa', 'SYNC_TOMBSTONES', 'nb=1'],
    ]);
    expect(await importerPaquetSync(texte, 'awa')).toBe(
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
  });
});
