import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../../platform/stockage-memoire';
import type { Enregistrement } from '../../engine/types';
import { clientLan, type ClientLan, type Reponse } from './client-lan';
import { lireFile, type OperationFile } from './file-hors-ligne';
import { DELAI_INACTIVITE_MS, SessionCollaborateur } from './session';

const ENVELOPPE = { op_uuid: 'op', cree_le: '', modifie_le: '', est_formation: false };

type Reponses = Reponse | ((operation: OperationFile, force: boolean) => Reponse);

// A LAN server played in memory: mutation answers are taken from a list, in order.
function fauxServeur(reponsesMutation: Reponses[] = []) {
  const tables: Record<string, Enregistrement[]> = {
    budget_bac: [{ ...ENVELOPPE, id: 'b1', libelle: 'Annales', version_enregistrement: 3 }],
  };
  const envoyees: { operation: OperationFile; force: boolean }[] = [];
  const etat = { snapshot: { ok: true } as Reponse, deconnexions: 0 };
  const client: ClientLan = {
    rejoindreEquipe: async () => null,
    lireSel: async () => null,
    connexionCollaborateur: async () => null,
    lireSnapshot: async () =>
      etat.snapshot.ok === true
        ? {
            ok: true,
            tables,
            compte: { id: 'c1', identifiant: 'tuteur1', nom_complet: 'Awa Tuteur', role: 'gestionnaire' },
          }
        : etat.snapshot,
    envoyerMutation: async (_jeton, operation, force) => {
      envoyees.push({ operation, force });
      const r = reponsesMutation.shift() ?? { ok: true };
      return typeof r === 'function' ? r(operation, force) : r;
    },
    deconnexionCollaborateur: async () => {
      etat.deconnexions += 1;
    },
  };
  return { client, tables, envoyees, etat };
}

const HORS_LIGNE = { ok: false, horsLigne: true };

async function sessionConnectee(reponses: Reponses[] = [], local = stockageMemoire()) {
  const serveur = fauxServeur(reponses);
  let horloge = 1_000_000;
  let n = 0;
  const stockageSession = stockageMemoire();
  const session = new SessionCollaborateur({
    client: serveur.client,
    local,
    session: stockageSession,
    maintenant: () => horloge,
    nouvelUuid: () => `uuid-${++n}`,
    tables: ['budget_bac'],
  });
  await session.connecte({
    ok: true,
    token: 'jeton',
    compte: { id: 'c1', identifiant: 'tuteur1', role: 'gestionnaire' },
  });
  return {
    session,
    serveur,
    local,
    stockageSession,
    avancer: (ms: number) => {
      horloge += ms;
      return horloge;
    },
  };
}

const nouvelle = (id: string, op: string): Enregistrement => ({
  ...ENVELOPPE,
  id,
  op_uuid: op,
  libelle: id,
  version_enregistrement: 1,
});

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
    const { session } = await sessionConnectee([
      HORS_LIGNE,
      HORS_LIGNE,
      HORS_LIGNE,
      { ok: true },
      HORS_LIGNE,
    ]);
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

  it("un refus momentané de l'appareil maître (disque plein, file pleine) garde le changement en file", async () => {
    const { session, serveur } = await sessionConnectee([HORS_LIGNE, HORS_LIGNE]);
    for (const id of ['n1', 'n2']) {
      await session.soumettreMutation({
        type: 'upsert',
        table: 'budget_bac',
        record: nouvelle(id, `o-${id}`),
      });
    }
    const occupe = clientLan(
      async () =>
        new Response(
          JSON.stringify({ ok: false, erreur: 'Modification non enregistrée. Réessayez dans un instant.' }),
          {
            status: 503,
          },
        ),
    );
    serveur.client.envoyerMutation = occupe.envoyerMutation;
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
        return { ok: true };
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

  it('un refus du serveur est montré et jamais mis en file', async () => {
    const { session } = await sessionConnectee([
      { ok: false, erreur: 'Rôle Lecteur : accès strictement en lecture seule.' },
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
      [{ ok: false, revoque: true, erreur: 'Session révoquée par le Propriétaire.' }],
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

describe('les conflits du collaborateur', () => {
  const distant: Enregistrement = {
    ...ENVELOPPE,
    id: 'b1',
    libelle: 'Annales (maître)',
    version_enregistrement: 4,
  };
  const local: Enregistrement = {
    ...ENVELOPPE,
    id: 'b1',
    op_uuid: 'o1',
    libelle: 'Annales (moi)',
    version_enregistrement: 4,
  };
  const CONFLIT = { ok: false, conflit: true, current: distant };

  it('« Reporter » garde les conflits en attente, stockés, et le bandeau peut rouvrir la fenêtre', async () => {
    const stockage = stockageMemoire();
    const { session } = await sessionConnectee([CONFLIT], stockage);
    const r = await session.soumettreMutation({
      type: 'upsert',
      table: 'budget_bac',
      record: local,
      base_version: 3,
    });
    expect(r).toMatchObject({
      ok: false,
      conflit: true,
      message: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.',
    });
    session.reporterConflits();
    expect(session.lireEtat()).toMatchObject({ dialogueConflits: false });
    expect(session.lireEtat().conflits).toHaveLength(1);
    expect(JSON.parse(stockage.getItem('dorven-wifi-conflits') ?? '[]')).toHaveLength(1);
    session.ouvrirConflits();
    expect(session.lireEtat().dialogueConflits).toBe(true);
  });

  it.each<[string, Reponse, boolean, string]>([
    ['acceptée', { ok: true }, false, 'Conflit résolu sur b1 (version locale conservée).'],
    [
      'injoignable',
      HORS_LIGNE,
      true,
      'Hors ligne : votre version locale est gardée en attente et sera renvoyée au retour du Wi-Fi.',
    ],
    [
      'refusée',
      { ok: false, erreur: 'Action refusée pour votre rôle.' },
      true,
      "Version locale refusée par l'appareil maître (Action refusée pour votre rôle.) : elle est gardée en attente et sera renvoyée.",
    ],
  ])('« Garder ma version locale » renvoie de force ; renvoi %s', async (_cas, reponse, enFile, message) => {
    const { session, serveur } = await sessionConnectee([CONFLIT, reponse]);
    await session.soumettreMutation({ type: 'upsert', table: 'budget_bac', record: local, base_version: 3 });
    const conflit = session.lireEtat().conflits[0];
    if (!conflit) throw new Error('conflit attendu');
    await session.resoudreConflit(conflit, 'local');
    const envoi = serveur.envoyees[1];
    expect(envoi).toMatchObject({
      force: true,
      operation: { type: 'upsert', base_version: 4, record: local },
    });
    expect(session.lireEtat().conflits).toEqual([]);
    expect(session.lireEtat().messageSynchro).toBe(message);
    expect(session.lireEtat().file.map((o) => o.force)).toEqual(enFile ? [true] : []);
  });

  it('« Prendre la version distante » retire de la file les changements de cette fiche', async () => {
    const { session, serveur } = await sessionConnectee([
      HORS_LIGNE,
      HORS_LIGNE,
      { ok: true },
      CONFLIT,
      { ok: true },
    ]);
    await session.soumettreMutation({ type: 'upsert', table: 'budget_bac', record: local, base_version: 3 });
    await session.soumettreMutation({ type: 'upsert', table: 'budget_bac', record: nouvelle('n1', 'o2') });
    // The owner changed b1 meanwhile: the first queued change meets a conflict, the second goes through.
    serveur.envoyees.length = 0;
    const reponses = [CONFLIT, { ok: true }];
    serveur.client.envoyerMutation = async (_jeton, operation, force) => {
      serveur.envoyees.push({ operation, force });
      return reponses.shift() ?? { ok: true };
    };
    await session.viderFileHorsLigne();
    const conflit = session.lireEtat().conflits[0];
    expect(conflit?.source).toBe('wifi');
    if (!conflit) return;
    await session.resoudreConflit(conflit, 'distant');
    expect(serveur.envoyees).toHaveLength(2);
    expect(session.lireEtat().messageSynchro).toBe('Conflit résolu sur b1 (version distante appliquée).');
  });
});

describe('la session du collaborateur dans le temps', () => {
  it.each<[string, number, boolean]>([
    ['4 min 59 s sans saisie : la session reste', DELAI_INACTIVITE_MS - 1000, true],
    ['5 minutes sans saisie : déconnexion', DELAI_INACTIVITE_MS, false],
  ])('%s', async (_cas, ecoule, reste) => {
    const { session, serveur, avancer } = await sessionConnectee();
    session.controlerInactivite(avancer(ecoule));
    expect(session.lireEtat().jeton !== null).toBe(reste);
    if (!reste) {
      expect(session.lireEtat().message).toBe("Session Wi-Fi expirée après 5 minutes d'inactivité.");
      expect(serveur.etat.deconnexions).toBe(1);
    }
  });

  it("« Déconnexion » prévient l'appareil maître, oublie le jeton et le dit sur l'écran de connexion", async () => {
    const { session, serveur, stockageSession } = await sessionConnectee();
    await session.deconnecter();
    expect(serveur.etat.deconnexions).toBe(1);
    expect(session.lireEtat().jeton).toBeNull();
    expect(session.lireEtat().message).toBe("Vous avez été déconnecté de l'équipe.");
    expect(stockageSession.getItem('dorven-wifi-secondary-token')).toBeNull();
  });

  it('une saisie repousse la fin ; une page cachée 5 minutes ferme la session à son retour', async () => {
    const { session, avancer } = await sessionConnectee();
    session.activite(avancer(DELAI_INACTIVITE_MS - 1000));
    session.controlerInactivite(avancer(2000));
    expect(session.lireEtat().jeton).toBe('jeton');
    session.masquee(avancer(0));
    session.visible(avancer(DELAI_INACTIVITE_MS));
    expect(session.lireEtat().message).toBe("Session Wi-Fi fermée après 5 minutes d'inactivité.");
  });

  it("hors d'atteinte, la lecture garde les tables et passe hors ligne ; révoquée, elle ferme la session", async () => {
    const { session, serveur } = await sessionConnectee();
    serveur.etat.snapshot = { ok: false, erreur: 'Réseau Wi-Fi temporairement inaccessible.' };
    await session.rafraichirSnapshot();
    expect(session.lireEtat().enLigne).toBe(false);
    expect(session.lireEtat().tables.budget_bac).toHaveLength(1);
    serveur.etat.snapshot = { ok: false, revoque: true, erreur: '' };
    await session.rafraichirSnapshot();
    expect(session.lireEtat().message).toBe('Votre session a été révoquée ou a expiré.');
  });

  it('au démarrage, un jeton refusé est oublié et la raison montrée', async () => {
    const serveur = fauxServeur();
    serveur.etat.snapshot = {
      ok: false,
      revoque: true,
      erreur: "Session expirée après 5 minutes d'inactivité.",
    };
    const stockageSession = stockageMemoire({ ['dorven-wifi-secondary-token']: 'ancien' });
    const session = new SessionCollaborateur({
      client: serveur.client,
      local: stockageMemoire(),
      session: stockageSession,
      maintenant: () => 0,
      nouvelUuid: () => 'u',
      tables: ['budget_bac'],
    });
    await session.demarrer();
    expect(session.lireEtat()).toMatchObject({
      jeton: null,
      message: "Session expirée après 5 minutes d'inactivité.",
    });
    expect(stockageSession.getItem('dorven-wifi-secondary-token')).toBeNull();
  });
});
