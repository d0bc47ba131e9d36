import { describe, expect, it } from 'vitest';
import { structureParDefaut } from '../../engine/structure';
import { stockageMemoire } from '../../platform/stockage-memoire';
import { DELAI_INACTIVITE_MS } from './etat-collaborateur';
import { SessionCollaborateur } from './session';
import { ACCEPTEE, fauxServeur, HORS_LIGNE, nouvelle, sessionConnectee } from './session-de-test';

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

describe('une lecture longue des tables', () => {
  const changement = (id: string) => ({
    type: 'upsert' as const,
    table: 'budget_bac',
    record: nouvelle(id, `op-${id}`),
  });

  /** From `retenir` on, snapshot reads (of one token only, when given) wait for `ouvrir`. */
  function retenue(serveur: ReturnType<typeof fauxServeur>) {
    const origine = serveur.client.lireSnapshot;
    const demandes: string[] = [];
    let porte: Promise<void> | null = null;
    let retenu: string | null = null;
    let ouvrir = () => undefined as void;
    serveur.client.lireSnapshot = async (jeton, repere) => {
      demandes.push(jeton);
      if (porte && (retenu === null || retenu === jeton)) await porte;
      return origine(jeton, repere);
    };
    return {
      demandes,
      retenir: (jeton: string | null = null) => {
        retenu = jeton;
        porte = new Promise<void>((o) => (ouvrir = o));
      },
      ouvrir: () => {
        porte = null;
        ouvrir();
      },
    };
  }
  const unTour = () => new Promise((fin) => setTimeout(fin, 0));

  it('ne retient pas la file : un changement mis en file pendant elle part au passage suivant', async () => {
    const { session, serveur } = await sessionConnectee([HORS_LIGNE]);
    await session.soumettreMutation(changement('a'));
    const lecture = retenue(serveur);
    lecture.retenir();
    const passe = session.viderFileHorsLigne();
    await unTour();
    serveur.envoyees.length = 0;
    const reponses = [HORS_LIGNE];
    serveur.client.envoyerMutation = async (_jeton, operation, force) => {
      serveur.envoyees.push({ operation, force });
      return reponses.shift() ?? ACCEPTEE;
    };
    await session.soumettreMutation(changement('b'));
    const suivante = session.synchroniser();
    await unTour();
    expect(serveur.envoyees.map((e) => e.operation.record?.id)).toEqual(['b', 'b']);
    lecture.ouvrir();
    await Promise.all([passe, suivante]);
  });

  it("le compte qui se connecte lit ses tables sans attendre la fin du téléchargement de l'ancien", async () => {
    const serveur = fauxServeur();
    serveur.etat.comptes.jeton2 = { id: 'c2', identifiant: 'tuteur2', nom_complet: 'B', role: 'lecteur' };
    const lecture = retenue(serveur);
    const session = new SessionCollaborateur({
      client: serveur.client,
      local: stockageMemoire(),
      session: stockageMemoire(),
      maintenant: () => 1,
      nouvelUuid: () => 'u',
      tables: ['budget_bac'],
    });
    lecture.retenir('jeton1');
    const ancienne = session.connecte({
      genre: 'connectee',
      jeton: 'jeton1',
      compte: { id: 'c1', identifiant: 'tuteur1', nom_complet: 'A', role: 'lecteur' },
      structure: structureParDefaut(),
    });
    await unTour();
    await session.deconnecter();
    await session.connecte({
      genre: 'connectee',
      jeton: 'jeton2',
      compte: { id: 'c2', identifiant: 'tuteur2', nom_complet: 'B', role: 'lecteur' },
      structure: structureParDefaut(),
    });
    expect(session.lireEtat()).toMatchObject({ compte: { id: 'c2' } });
    expect(session.lireEtat().tables.budget_bac).toHaveLength(1);
    lecture.ouvrir();
    await ancienne;
    expect(lecture.demandes).toEqual(['jeton1', 'jeton2']);
    expect(session.lireEtat()).toMatchObject({ compte: { id: 'c2' } });
  });
});
