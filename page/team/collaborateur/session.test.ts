import { describe, expect, it } from 'vitest';
import { structureParDefaut } from '../../engine/structure';
import { stockageMemoire } from '../../platform/stockage-memoire';
import { DELAI_INACTIVITE_MS } from './etat-collaborateur';
import { lireFile } from './file-hors-ligne';
import { SessionCollaborateur } from './session';
import { fauxServeur, HORS_LIGNE, nouvelle, sessionConnectee } from './session-de-test';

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
    serveur.etat.snapshot = { genre: 'injoignable', message: 'Réseau Wi-Fi temporairement inaccessible.' };
    await session.rafraichirSnapshot();
    expect(session.lireEtat().enLigne).toBe(false);
    expect(session.lireEtat().tables.budget_bac).toHaveLength(1);
    serveur.etat.snapshot = { genre: 'revoque', message: '' };
    await session.rafraichirSnapshot();
    expect(session.lireEtat().message).toBe('Votre session a été révoquée ou a expiré.');
  });

  it('au démarrage, un jeton refusé est oublié et la raison montrée', async () => {
    const serveur = fauxServeur();
    serveur.etat.snapshot = { genre: 'revoque', message: "Session expirée après 5 minutes d'inactivité." };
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

describe('un navigateur partagé par deux comptes', () => {
  const tuteur2 = {
    genre: 'connectee',
    jeton: 'jeton2',
    compte: { id: 'c2', identifiant: 'tuteur2', nom_complet: 'Binta Tutrice', role: 'gestionnaire' },
    structure: structureParDefaut(),
  } as const;
  const changement = (id: string) => ({
    type: 'upsert' as const,
    table: 'budget_bac',
    record: nouvelle(id, `op-${id}`),
  });

  it("les changements en attente d'un compte ne partent, ne s'affichent et ne se comptent que sous ce compte", async () => {
    const { session, serveur, local } = await sessionConnectee([HORS_LIGNE, HORS_LIGNE]);
    await session.soumettreMutation(changement('du-tuteur1'));
    await session.deconnecter();
    await session.connecte(tuteur2);
    expect(session.lireEtat().file).toEqual([]);
    expect(session.lireEtat().tables.budget_bac?.map((e) => e.id)).toEqual(['b1']);
    await session.soumettreMutation(changement('du-tuteur2'));
    serveur.envoyees.length = 0;
    await session.viderFileHorsLigne();
    expect(serveur.envoyees.map((e) => e.operation.record?.id)).toEqual(['du-tuteur2']);
    // The first account's change is still stored, and goes out under its own session.
    expect(lireFile(local).map((o) => [o.record?.id, o.compte])).toEqual([['du-tuteur1', 'c1']]);
    await session.deconnecter();
    await session.connecte({ ...tuteur2, jeton: 'jeton', compte: { ...tuteur2.compte, id: 'c1' } });
    await session.viderFileHorsLigne();
    expect(serveur.envoyees.map((e) => e.operation.record?.id)).toEqual(['du-tuteur2', 'du-tuteur1']);
    expect(lireFile(local)).toEqual([]);
  });

  it("les conflits et les refus d'un compte restent à ce compte, montrés à son retour", async () => {
    const distant = { ...nouvelle('b1', 'op-maitre'), version_enregistrement: 5 };
    const { session, local } = await sessionConnectee([
      { genre: 'conflit', distant, message: 'Conflit de version.' },
      HORS_LIGNE,
      { genre: 'refusee', message: 'Action refusée pour votre rôle.' },
    ]);
    await session.soumettreMutation(changement('b1'));
    await session.soumettreMutation(changement('refusee'));
    await session.viderFileHorsLigne();
    expect(session.lireEtat()).toMatchObject({ dialogueConflits: true });
    expect(session.lireEtat().refusees).toHaveLength(1);
    await session.deconnecter();

    await session.connecte(tuteur2);
    expect(session.lireEtat()).toMatchObject({ conflits: [], dialogueConflits: false, refusees: [] });
    session.fermerRefus();
    await session.deconnecter();

    await session.connecte({ ...tuteur2, jeton: 'jeton', compte: { ...tuteur2.compte, id: 'c1' } });
    expect(session.lireEtat().conflits.map((c) => c.id)).toEqual(['b1']);
    expect(session.lireEtat().dialogueConflits).toBe(true);
    expect(session.lireEtat().refusees.map((r) => r.operation.record?.id)).toEqual(['refusee']);
    expect(local.getItem('dorven-wifi-conflits')).toContain('"compte":"c1"');
  });

  it('une file enregistrée avant la marque des comptes revient au premier compte connecté', async () => {
    const local = stockageMemoire({
      'dorven-wifi-offline-queue': JSON.stringify([
        { op_uuid: 'ancienne', type: 'delete', table: 'budget_bac', id: 'b1', cree_le: '' },
      ]),
    });
    const { session, serveur } = await sessionConnectee([], local);
    expect(session.lireEtat().file.map((o) => o.compte)).toEqual(['c1']);
    await session.viderFileHorsLigne();
    expect(serveur.envoyees.map((e) => e.operation.op_uuid)).toEqual(['ancienne']);
  });
});
