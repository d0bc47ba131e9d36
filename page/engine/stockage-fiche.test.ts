import { describe, expect, it } from 'vitest';
import type { DemandeMutation, DependancesStockage, ReponseMutation } from './stockage-fiche';
import {
  MESSAGE_CONFLIT,
  MESSAGE_HORS_LIGNE,
  MESSAGE_NON_APPLIQUE,
  MESSAGE_REFUS_MAITRE,
  MESSAGE_REFUS_SUPPRESSION,
  stockerFiche,
  stockerFiches,
  supprimerFiches,
} from './stockage-fiche';
import type { Enregistrement } from './types';

const MAINTENANT = new Date('2026-11-21T08:15:30.123Z');

function uuids(): () => string {
  let n = 0;
  return () => `uuid-${++n}`;
}

/** A fake sender answering from a list and keeping what it was sent. */
function envoyeur(reponses: (ReponseMutation | Error)[]) {
  const recues: DemandeMutation[] = [];
  const envoyer = async (demande: DemandeMutation): Promise<ReponseMutation> => {
    recues.push(demande);
    const reponse = reponses.shift() ?? {};
    if (reponse instanceof Error) throw reponse;
    return reponse;
  };
  return { recues, envoyer };
}

function dependances(extra: Partial<DependancesStockage> = {}): DependancesStockage {
  return {
    table: 'epreuves_dossier_bac',
    utilisateur: 'awa',
    formation: false,
    ecrireLocal: async (_t, valeurs) =>
      ({ ...valeurs, id: 'local', version_enregistrement: 1 }) as Enregistrement,
    maintenant: () => MAINTENANT,
    nouvelUuid: uuids(),
    ...extra,
  };
}

describe('stockerFiche as a collaborator', () => {
  it('sends a creation as version 1 with a new id and no base version', async () => {
    const { recues, envoyer } = envoyeur([{ ok: true }]);
    const resultat = await stockerFiche(
      { valeurs: { code_convocation: 'EPR-1', est_exemple: false } },
      dependances({ envoyeur: envoyer }),
    );
    expect(recues).toEqual([
      {
        type: 'upsert',
        table: 'epreuves_dossier_bac',
        record: {
          code_convocation: 'EPR-1',
          est_exemple: false,
          id: 'uuid-1',
          op_uuid: 'uuid-2',
          version_enregistrement: 1,
          cree_le: MAINTENANT.toISOString(),
          modifie_le: MAINTENANT.toISOString(),
          est_formation: false,
        },
      },
    ]);
    expect(resultat).toMatchObject({
      ok: true,
      conflit: false,
      record: { id: 'uuid-1' },
      message: undefined,
    });
  });

  it('sends an edit one version above its base, keeping its id and creation time', async () => {
    const { recues, envoyer } = envoyeur([
      { ok: true, record: { id: 'r1', version_enregistrement: 5 } as Enregistrement, message: 'Appliqué.' },
    ]);
    const resultat = await stockerFiche(
      { valeurs: { id: 'r1', cree_le: '2026-01-01T00:00:00.000Z' }, versionDeBase: 4 },
      dependances({ envoyeur: envoyer }),
    );
    expect(recues[0]).toMatchObject({
      base_version: 4,
      record: { id: 'r1', version_enregistrement: 5, cree_le: '2026-01-01T00:00:00.000Z' },
    });
    expect(resultat).toMatchObject({ ok: true, record: { version_enregistrement: 5 }, message: 'Appliqué.' });
  });

  it.each<
    [
      string,
      ReponseMutation | Error,
      { ok: boolean; conflit: boolean; message?: string; messageReponse?: string },
    ]
  >([
    ['conflict, default message', { conflit: true }, { ok: false, conflit: true, message: MESSAGE_CONFLIT }],
    [
      'conflict, own message',
      { conflit: true, message: 'v7 ailleurs' },
      { ok: false, conflit: true, message: 'v7 ailleurs', messageReponse: 'v7 ailleurs' },
    ],
    [
      'offline counts as success',
      { horsLigne: true },
      { ok: true, conflit: false, message: MESSAGE_HORS_LIGNE },
    ],
    ['refused', { ok: false }, { ok: false, conflit: false, message: MESSAGE_REFUS_MAITRE }],
    [
      'refused with a reason',
      { message: 'Action refusée pour votre rôle.' },
      {
        ok: false,
        conflit: false,
        message: 'Action refusée pour votre rôle.',
        messageReponse: 'Action refusée pour votre rôle.',
      },
    ],
    [
      'a sender that throws',
      new Error('panne'),
      { ok: false, conflit: false, message: MESSAGE_REFUS_MAITRE },
    ],
  ])('%s', async (_cas, reponse, attendu) => {
    const { envoyer } = envoyeur([reponse]);
    const resultat = await stockerFiche(
      { valeurs: { id: 'r1' }, versionDeBase: 2 },
      dependances({ envoyeur: envoyer }),
    );
    expect(resultat).toMatchObject(attendu);
    expect(resultat.messageReponse).toBe(attendu.messageReponse);
  });

  it('writes locally in training mode even with a sender', async () => {
    const { recues, envoyer } = envoyeur([]);
    const ecrits: unknown[] = [];
    const resultat = await stockerFiche(
      { valeurs: { a: 1 } },
      dependances({
        envoyeur: envoyer,
        formation: true,
        ecrireLocal: async (...args) => {
          ecrits.push(args);
          return { id: 'f' } as Enregistrement;
        },
      }),
    );
    expect(recues).toEqual([]);
    expect(ecrits).toEqual([['epreuves_dossier_bac', { a: 1 }, 'awa', true]]);
    expect(resultat).toMatchObject({ ok: true, record: { id: 'f' } });
  });

  it('reports a failed local write without a thrown error', async () => {
    const resultat = await stockerFiche(
      { valeurs: {} },
      dependances({ ecrireLocal: () => Promise.reject(new Error('QuotaExceeded')) }),
    );
    expect(resultat).toEqual({ ok: false, conflit: false, message: MESSAGE_NON_APPLIQUE });
  });
});

describe('supprimerFiches', () => {
  const base = { table: 'budget_bac', utilisateur: 'awa', formation: false };

  it('deletes locally in one call for all ids', async () => {
    const appels: unknown[] = [];
    const resultat = await supprimerFiches(['a', 'b'], {
      ...base,
      supprimerLocal: async (...args) => {
        appels.push(args);
        return 2;
      },
    });
    expect(appels).toEqual([['budget_bac', ['a', 'b'], 'awa']]);
    expect(resultat).toEqual({
      ok: true,
      supprimes: ['a', 'b'],
      message: '2 élément(s) supprimé(s) définitivement.',
    });
  });

  it.each<[string, (ReponseMutation | Error)[], { ok: boolean; supprimes: string[]; message: string }]>([
    [
      'all accepted or queued',
      [{ ok: true }, { horsLigne: true }, { ok: true }],
      { ok: true, supprimes: ['a', 'b', 'c'], message: '3 élément(s) supprimé(s) définitivement.' },
    ],
    [
      'stops at the first refusal',
      [{ ok: true }, { ok: false }, { ok: true }],
      { ok: false, supprimes: ['a'], message: MESSAGE_REFUS_SUPPRESSION },
    ],
    [
      'a refusal with its reason',
      [{ message: 'Rôle insuffisant.' }],
      { ok: false, supprimes: [], message: 'Rôle insuffisant.' },
    ],
    [
      'a sender that throws',
      [new Error('x')],
      { ok: false, supprimes: [], message: MESSAGE_REFUS_SUPPRESSION },
    ],
  ])('as a collaborator: %s', async (_cas, reponses, attendu) => {
    const { recues, envoyer } = envoyeur(reponses);
    const resultat = await supprimerFiches(['a', 'b', 'c'], {
      ...base,
      envoyeur: envoyer,
      supprimerLocal: () => Promise.reject(new Error('pas de base')),
    });
    expect(resultat).toEqual(attendu);
    expect(recues.map((d) => (d.type === 'delete' ? d.id : ''))).toEqual(
      ['a', 'b', 'c'].slice(0, recues.length),
    );
    expect(recues[0]).toEqual({ type: 'delete', table: 'budget_bac', id: 'a' });
  });
});

describe('stockerFiches', () => {
  const fiches = [
    { valeurs: { code_convocation: 'EPR-1' } },
    { valeurs: { id: 'x', code_convocation: 'EPR-2' }, versionDeBase: 4 },
    { valeurs: { code_convocation: 'EPR-3' } },
  ];

  it('sends a collaborator’s records one change each, in order, a refusal failing only its own', async () => {
    const { recues, envoyer } = envoyeur([
      { ok: true },
      { ok: false, message: 'Refus.' },
      { horsLigne: true },
    ]);
    const lots: unknown[] = [];
    const resultats = await stockerFiches(fiches, {
      ...dependances({ envoyeur: envoyer }),
      ecrireLocalLot: async (...args) => {
        lots.push(args);
        return [];
      },
    });
    expect(resultats.map((r) => r.ok)).toEqual([true, false, true]);
    expect(
      recues.map((d) => (d.type === 'upsert' ? [d.record['code_convocation'], d.base_version] : d)),
    ).toEqual([
      ['EPR-1', undefined],
      ['EPR-2', 4],
      ['EPR-3', undefined],
    ]);
    expect(lots).toEqual([]);
  });

  it('writes local records in one batch call, and fails them all when it rejects', async () => {
    const lots: unknown[][] = [];
    const ecrireLocalLot = async (_t: string, liste: readonly Record<string, unknown>[]) => {
      lots.push([...liste]);
      return liste.map((v, i) => ({ ...v, id: `l${i}` }) as Enregistrement);
    };
    const resultats = await stockerFiches(fiches, { ...dependances(), ecrireLocalLot });
    expect(resultats.map((r) => [r.ok, r.record?.id])).toEqual([
      [true, 'l0'],
      [true, 'l1'],
      [true, 'l2'],
    ]);
    expect(lots).toHaveLength(1);
    const echec = await stockerFiches(fiches, {
      ...dependances(),
      ecrireLocalLot: () => Promise.reject(new Error('base fermée')),
    });
    expect(echec.map((r) => [r.ok, r.message])).toEqual(fiches.map(() => [false, MESSAGE_NON_APPLIQUE]));
  });
});
