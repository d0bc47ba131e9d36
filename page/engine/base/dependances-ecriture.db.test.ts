import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import type { DemandeMutation, EnvoyeurMutation } from '../stockage-fiche';
import { base, fermerBase } from './base-dorven';
import { ouvrirBaseDeTest } from './base-de-test';
import { ecrivainFiches } from './dependances-ecriture';

const T = 'matieres_programme';
const INSTANT = '2026-11-21T08:15:30.123Z';

beforeEach(async () => {
  fermerBase();
  let n = 0;
  await ouvrirBaseDeTest(INSTANT, () => `uuid-${++n}`);
});

function expediteur() {
  const recues: DemandeMutation[] = [];
  const envoyer: EnvoyeurMutation = async (demande) => {
    recues.push(demande);
    return { ok: true };
  };
  return { recues, envoyer };
}

describe('the record writer', () => {
  it('stamps a local write and a collaborator send with the same clock and identifiers', async () => {
    const local = await ecrivainFiches({ utilisateur: 'awa', formation: false }).stocker(T, {
      valeurs: { code_matiere: 'MAT-1' },
    });
    const { recues, envoyer } = expediteur();
    const envoi = await ecrivainFiches({ utilisateur: 'awa', formation: false, envoyeur: envoyer }).stocker(
      T,
      {
        valeurs: { code_matiere: 'MAT-2' },
      },
    );
    expect(local.record).toMatchObject({ id: 'uuid-1', op_uuid: 'uuid-2', modifie_le: INSTANT });
    // The journal entry of the local write took uuid-3.
    expect(envoi.record).toMatchObject({ id: 'uuid-4', op_uuid: 'uuid-5', modifie_le: INSTANT });
    expect(recues).toHaveLength(1);
  });

  it.each([
    ['writes locally in training mode even with a sender', true, 1, 0],
    ['sends instead of writing for a collaborator', false, 0, 1],
  ])('%s', async (_cas, formation, stockes, envoyes) => {
    const { recues, envoyer } = expediteur();
    const resultat = await ecrivainFiches({ utilisateur: 'awa', formation, envoyeur: envoyer }).stocker(T, {
      valeurs: { code_matiere: 'MAT-1' },
    });
    expect(resultat.ok).toBe(true);
    expect(await base().tableModule(T).count()).toBe(stockes);
    expect(recues).toHaveLength(envoyes);
  });

  it.each([
    ['writes a training batch locally without journal entries', false, true, 3, 0],
    ['writes a batch locally and journals each record', false, false, 3, 0],
    ['sends a collaborator’s batch as one upsert per record, writing nothing locally', true, false, 0, 3],
  ])('%s', async (_cas, collaborateur, formation, stockes, envoyes) => {
    const { recues, envoyer } = expediteur();
    const ecrivain = ecrivainFiches({
      utilisateur: 'awa',
      formation,
      ...(collaborateur ? { envoyeur: envoyer } : {}),
    });
    const resultats = await ecrivain.stockerLot(T, [
      { valeurs: { code_matiere: 'MAT-1' } },
      { valeurs: { code_matiere: 'MAT-2' } },
      { valeurs: { id: 'x', code_matiere: 'MAT-3' }, versionDeBase: 2 },
    ]);
    expect(resultats.map((r) => r.ok)).toEqual([true, true, true]);
    expect(await base().tableModule(T).count()).toBe(stockes);
    expect(await base().journal.count()).toBe(stockes > 0 && !formation ? 3 : 0);
    expect(recues.map((d) => (d.type === 'upsert' ? [d.record['code_matiere'], d.base_version] : d))).toEqual(
      envoyes
        ? [
            ['MAT-1', undefined],
            ['MAT-2', undefined],
            ['MAT-3', 2],
          ]
        : [],
    );
  });

  it('deletes locally in one call and leaves a marker per id', async () => {
    const ecrivain = ecrivainFiches({ utilisateur: 'awa', formation: false });
    await ecrivain.stocker(T, { valeurs: { id: 'a', code_matiere: 'MAT-1' } });
    const resultat = await ecrivain.supprimer(T, ['a', 'absent']);
    expect(resultat).toEqual({
      ok: true,
      supprimes: ['a', 'absent'],
      message: '2 élément(s) supprimé(s) définitivement.',
    });
    expect(await base().tableModule(T).count()).toBe(0);
  });
});
