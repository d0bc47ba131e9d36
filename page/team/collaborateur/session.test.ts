import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../../platform/stockage-memoire';
import { DELAI_INACTIVITE_MS } from './etat-collaborateur';
import { SessionCollaborateur } from './session';
import { fauxServeur, sessionConnectee } from './session-de-test';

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
