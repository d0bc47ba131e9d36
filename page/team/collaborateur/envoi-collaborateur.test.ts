import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../../platform/stockage-memoire';
import { lireFile } from './file-hors-ligne';
import { ACCEPTEE, HORS_LIGNE, nouvelle, sessionConnectee } from './session-de-test';

describe('les changements du collaborateur', () => {
  it('hors ligne, trois changements sont mis en file, posés sur les tables, et partent au retour dans l’ordre', async () => {
    const { session, serveur, local } = await sessionConnectee([HORS_LIGNE, HORS_LIGNE, HORS_LIGNE]);
    const r1 = await session.soumettreMutation({
      type: 'upsert',
      table: 'budget_bac',
      record: nouvelle('n1', 'o1'),
    });
    await session.soumettreMutation({ type: 'upsert', table: 'budget_bac', record: nouvelle('n2', 'o2') });
    await session.soumettreMutation({ type: 'delete', table: 'budget_bac', id: 'b1' });
    expect(r1).toMatchObject({
      ok: true,
      horsLigne: true,
      message: 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.',
    });
    const etat = session.lireEtat();
    expect(etat.enLigne).toBe(false);
    expect(lireFile(local).map((o) => o.type)).toEqual(['upsert', 'upsert', 'delete']);
    expect(etat.tables.budget_bac?.map((e) => e.id)).toEqual(['n2', 'n1']);

    await session.synchroniser();
    expect(serveur.envoyees.slice(3).map((e) => e.operation.op_uuid)).toEqual(['o1', 'o2', 'uuid-1']);
    expect(session.lireEtat().file).toEqual([]);
    expect(local.getItem('dorven-wifi-offline-queue')).toBeNull();
    expect(session.lireEtat().enLigne).toBe(true);
  });

  it("l'appareil maître répond à la première puis redevient injoignable : les deux suivantes restent en file", async () => {
    const { session } = await sessionConnectee([HORS_LIGNE, HORS_LIGNE, HORS_LIGNE, ACCEPTEE, HORS_LIGNE]);
    for (const id of ['n1', 'n2', 'n3']) {
      await session.soumettreMutation({
        type: 'upsert',
        table: 'budget_bac',
        record: nouvelle(id, `o-${id}`),
      });
    }
    await session.viderFileHorsLigne();
    expect(session.lireEtat().file.map((o) => o.op_uuid)).toEqual(['o-n2', 'o-n3']);
    expect(session.lireEtat().enLigne).toBe(false);
  });

  it("un refus momentané de l'appareil maître (disque plein, file pleine) garde le changement et les suivants en file", async () => {
    const occupe = {
      genre: 'reessayer',
      message: 'Modification non enregistrée. Réessayez dans un instant.',
    } as const;
    const { session } = await sessionConnectee([HORS_LIGNE, HORS_LIGNE, occupe]);
    for (const id of ['n1', 'n2']) {
      await session.soumettreMutation({
        type: 'upsert',
        table: 'budget_bac',
        record: nouvelle(id, `o-${id}`),
      });
    }
    await session.viderFileHorsLigne();
    expect(session.lireEtat().file.map((o) => o.op_uuid)).toEqual(['o-n1', 'o-n2']);
  });

  it("un changement fait hors ligne pendant l'envoi de la file reste en file et part au passage suivant", async () => {
    let pendantEnvoi: Promise<unknown> | undefined;
    const { session, serveur, local } = await sessionConnectee([
      HORS_LIGNE,
      // The owner answers the queued change; meanwhile the collaborator saves another one, still offline.
      () => {
        pendantEnvoi = session.soumettreMutation({
          type: 'upsert',
          table: 'budget_bac',
          record: nouvelle('n2', 'o2'),
        });
        return ACCEPTEE;
      },
      HORS_LIGNE,
    ]);
    await session.soumettreMutation({ type: 'upsert', table: 'budget_bac', record: nouvelle('n1', 'o1') });
    await session.viderFileHorsLigne();
    await pendantEnvoi;
    expect(session.lireEtat().file.map((o) => o.op_uuid)).toEqual(['o2']);
    expect(lireFile(local).map((o) => o.op_uuid)).toEqual(['o2']);
    expect(session.lireEtat().tables.budget_bac?.map((e) => e.id)).toContain('n2');

    await session.synchroniser();
    expect(serveur.envoyees.map((e) => e.operation.op_uuid)).toEqual(['o1', 'o1', 'o2', 'o2']);
    expect(session.lireEtat().file).toEqual([]);
  });

  it.each([
    ['tout est pris', [ACCEPTEE, ACCEPTEE, HORS_LIGNE], ['o-n3'], ['n3', 'n2', 'n1', 'b1'], true],
    [
      'la deuxième est refusée',
      [ACCEPTEE, { genre: 'refusee', message: 'Refusée.' } as const, HORS_LIGNE],
      ['o-n3'],
      ['n3', 'n1', 'b1'],
      false,
    ],
  ])(
    'une passe qui en envoie deux puis perd le Wi-Fi (%s) : les changements pris restent affichés',
    async (_cas, reponses, reste, affichees, memesTables) => {
      const { session } = await sessionConnectee([HORS_LIGNE, HORS_LIGNE, HORS_LIGNE, ...reponses]);
      for (const id of ['n1', 'n2', 'n3'])
        await session.soumettreMutation({
          type: 'upsert',
          table: 'budget_bac',
          record: nouvelle(id, `o-${id}`),
        });
      const avant = session.lireEtat().tables;
      await session.viderFileHorsLigne();
      expect(session.lireEtat().file.map((o) => o.op_uuid)).toEqual(reste);
      expect(session.lireEtat().tables.budget_bac?.map((e) => e.id)).toEqual(affichees);
      // Nothing to take off: the tables are not laid over again.
      expect(session.lireEtat().tables === avant).toBe(memesTables);
    },
  );

  it('un refus du serveur est montré et jamais mis en file', async () => {
    const { session } = await sessionConnectee([
      { genre: 'refusee', message: 'Rôle Lecteur : accès strictement en lecture seule.' },
    ]);
    const r = await session.soumettreMutation({
      type: 'upsert',
      table: 'budget_bac',
      record: nouvelle('n1', 'o1'),
    });
    expect(r).toEqual({ ok: false, message: 'Rôle Lecteur : accès strictement en lecture seule.' });
    expect(session.lireEtat().file).toEqual([]);
  });

  it('une révocation pendant un envoi ferme la session avec le message du serveur, la file reste', async () => {
    const local = stockageMemoire({
      ['dorven-wifi-offline-queue']: JSON.stringify([
        { op_uuid: 'o1', type: 'delete', table: 'budget_bac', id: 'b1', cree_le: '' },
      ]),
    });
    const { session, stockageSession } = await sessionConnectee(
      [{ genre: 'revoque', message: 'Session révoquée par le Propriétaire.' }],
      local,
    );
    await session.viderFileHorsLigne();
    expect(session.lireEtat()).toMatchObject({
      jeton: null,
      compte: null,
      message: 'Session révoquée par le Propriétaire.',
    });
    expect(stockageSession.getItem('dorven-wifi-secondary-token')).toBeNull();
    expect(lireFile(local).map((o) => o.op_uuid)).toEqual(['o1']);
  });
});
