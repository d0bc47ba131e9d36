import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../../platform/stockage-memoire';
import { clientLan, type ReponseEnvoi } from './client-lan';
import type { OperationFile } from './file-hors-ligne';
import { messageRefus } from './etat-collaborateur';
import { lireFile } from './file-hors-ligne';
import { SessionCollaborateur } from './session';
import { ACCEPTEE, HORS_LIGNE, nouvelle, sessionConnectee } from './session-de-test';

/** The owner's HTTP answer as the collaborator's client reads it. */
function reponseLue(statut: number, corps: unknown): Promise<ReponseEnvoi> {
  const client = clientLan(async () => new Response(JSON.stringify(corps), { status: statut }));
  const operation: OperationFile = {
    op_uuid: 'o',
    type: 'delete',
    table: 'budget_bac',
    id: 'b1',
    cree_le: '',
  };
  return client.envoyerMutation('jeton', operation, false);
}

const EN_FILE = (operations: readonly OperationFile[]) =>
  stockageMemoire({ ['dorven-wifi-offline-queue']: JSON.stringify(operations) });

const ECRITURE: OperationFile = {
  op_uuid: 'o-n1',
  type: 'upsert',
  table: 'budget_bac',
  record: { ...nouvelle('n1', 'o-n1'), reference_mvt: 'CAI-2027-001', designation: 'Annales 2026 de maths' },
  cree_le: '',
};
const SUPPRESSION: OperationFile = {
  op_uuid: 'o-d',
  type: 'delete',
  table: 'budget_bac',
  id: 'b1',
  cree_le: '',
};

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

describe("les changements en file que l'appareil maître refuse pour de bon", () => {
  const CURRENT = { id: 'b1', op_uuid: 'x', cree_le: '', modifie_le: '', version_enregistrement: 4 };
  it.each([
    [
      'champ invalide (400)',
      ECRITURE,
      400,
      { ok: false, erreur: 'Numéro de version de départ invalide : un entier positif ou nul est attendu.' },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Numéro de version de départ invalide : un entier positif ou nul est attendu.).",
    ],
    [
      'rôle (403)',
      SUPPRESSION,
      403,
      { ok: false, erreur: 'Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.' },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — b1 (suppression) (Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.).",
    ],
    [
      'rôle sans raison donnée (403)',
      ECRITURE,
      403,
      {},
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Action refusée pour votre rôle.).",
    ],
    [
      'trop volumineuse (413)',
      ECRITURE,
      413,
      { ok: false, erreur: 'Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.' },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.).",
    ],
    [
      'conflit sans la version du maître (409)',
      ECRITURE,
      409,
      { ok: false, conflit: true, erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.' },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Conflit de version : cette fiche a été modifiée ailleurs.).",
    ],
    [
      'conflit sur une suppression (409)',
      SUPPRESSION,
      409,
      { ok: false, conflit: true, current: CURRENT },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — b1 (suppression) (Conflit de version.).",
    ],
  ])(
    '%s : retirée de la file, gardée avec son contenu et annoncée',
    async (_cas, operation, statut, corps, message) => {
      const local = EN_FILE([operation]);
      const { session } = await sessionConnectee([await reponseLue(statut, corps)], local);
      await session.viderFileHorsLigne();
      const etat = session.lireEtat();
      expect(etat.file).toEqual([]);
      expect(lireFile(local)).toEqual([]);
      expect(etat.conflits).toEqual([]);
      expect(etat.refusees.map((r) => r.operation)).toEqual([operation]);
      expect(messageAffiche(session)).toBe(message);
      // Closing the browser before reading it loses nothing.
      const apres = sessionSur(local);
      expect(messageAffiche(apres)).toBe(message);
      expect(apres.lireEtat().refusees.map((r) => r.operation)).toEqual([operation]);
    },
  );

  it('plusieurs refus dans une passe sont annoncés ensemble, dans l’ordre, avec les pris et ceux restés en file', async () => {
    const local = EN_FILE([
      ECRITURE,
      { ...ECRITURE, op_uuid: 'o-n2', record: nouvelle('n2', 'o-n2') },
      SUPPRESSION,
      { ...ECRITURE, op_uuid: 'o-n3', record: nouvelle('n3', 'o-n3') },
    ]);
    const { session } = await sessionConnectee(
      [
        { genre: 'refusee', message: 'Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.' },
        ACCEPTEE,
        {
          genre: 'refusee',
          message: 'Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.',
        },
        HORS_LIGNE,
        { genre: 'refusee', message: 'Enregistrement manquant.' },
      ],
      local,
    );
    await session.viderFileHorsLigne();
    expect(session.lireEtat().file.map((o) => o.op_uuid)).toEqual(['o-n3']);
    expect(messageAffiche(session)).toBe(
      "2 modifications en attente refusées par l'appareil maître et retirées de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.) ; Budget Bac · Fiche Opération budget Bac — b1 (suppression) (Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.).",
    );

    // A later pass adds its refusals to the ones not yet closed.
    await session.synchroniser();
    expect(session.lireEtat().refusees.map((r) => r.operation.op_uuid)).toEqual(['o-n1', 'o-d', 'o-n3']);
    expect(messageAffiche(session)).toMatch(
      /^3 modifications en attente refusées .* \(Enregistrement manquant\.\)\.$/,
    );
  });

  it('fermer le message laisse partir les refus, dans la page et dans le stockage', async () => {
    const local = EN_FILE([ECRITURE]);
    const { session } = await sessionConnectee(
      [{ genre: 'refusee', message: 'Enregistrement manquant.' }],
      local,
    );
    await session.viderFileHorsLigne();
    expect(local.getItem('dorven-wifi-refusees')).not.toBeNull();
    session.fermerRefus();
    expect(session.lireEtat().refusees).toEqual([]);
    expect(local.getItem('dorven-wifi-refusees')).toBeNull();
    expect(sessionSur(local).lireEtat().refusees).toEqual([]);
  });

  it('un refus que le stockage ne peut pas garder reste en file, montré, et repart au passage suivant', async () => {
    const local = EN_FILE([ECRITURE]);
    const setItem = local.setItem.bind(local);
    local.setItem = (cle, valeur) => {
      if (cle === 'dorven-wifi-refusees') throw new Error('QuotaExceededError');
      setItem(cle, valeur);
    };
    const { session } = await sessionConnectee(
      [{ genre: 'refusee', message: 'Fiche trop volumineuse.' }],
      local,
    );
    await session.viderFileHorsLigne();
    expect(lireFile(local).map((o) => o.op_uuid)).toEqual(['o-n1']);
    expect(session.lireEtat().refusees.map((r) => r.operation.op_uuid)).toEqual(['o-n1']);
  });

  it('les refus qu’un autre onglet a gardés restent, et fermer ne retire que ceux que la page montrait', async () => {
    const local = EN_FILE([ECRITURE]);
    const { session } = await sessionConnectee([{ genre: 'refusee', message: 'Table inconnue.' }], local);
    const parAutreOnglet = (motif: string, op_uuid: string) => {
      const deja: unknown[] = JSON.parse(local.getItem('dorven-wifi-refusees') ?? '[]');
      const refus = { operation: { ...SUPPRESSION, op_uuid }, libelle: 'Budget Bac · Fiche b1', motif };
      local.setItem('dorven-wifi-refusees', JSON.stringify([...deja, refus]));
    };
    parAutreOnglet('Enregistrement manquant.', 'o-autre-1');
    await session.viderFileHorsLigne();
    const stockes = () =>
      sessionSur(local)
        .lireEtat()
        .refusees.map((r) => r.motif);
    expect(stockes()).toEqual(['Enregistrement manquant.', 'Table inconnue.']);
    parAutreOnglet('Rôle insuffisant.', 'o-autre-2');
    session.fermerRefus();
    expect(stockes()).toEqual(['Rôle insuffisant.']);
  });

  it.each([
    ['un texte illisible', '{pas du json'],
    ['autre chose qu’une liste', '{"operation":{}}'],
    ['une entrée sans opération lisible', '[{"libelle":"x","motif":"y"},{"operation":{"type":"delete"}}]'],
  ])('des refus stockés illisibles (%s) comptent pour aucun', (_cas, texte) => {
    expect(sessionSur(stockageMemoire({ ['dorven-wifi-refusees']: texte })).lireEtat().refusees).toEqual([]);
  });
});

function messageAffiche(session: SessionCollaborateur): string {
  return messageRefus(session.lireEtat().refusees);
}

/** A new page over the same local storage, before any sign-in. */
function sessionSur(local: Storage): SessionCollaborateur {
  return new SessionCollaborateur({
    client: clientLan(async () => Response.error()),
    local,
    session: stockageMemoire(),
    maintenant: () => 0,
    nouvelUuid: () => 'u',
    tables: ['budget_bac'],
  });
}
