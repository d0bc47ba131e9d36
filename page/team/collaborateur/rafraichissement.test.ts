import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../../platform/stockage-memoire';
import { clientLan } from './client-lan';
import { SessionCollaborateur } from './session';

// The real client and session over a stand-in fetch: what the periodic refresh does with the answers.
function montage() {
  const serveur = { enLigne: true, lectures: 0, libelle: 'Annales' };
  const corps = () =>
    JSON.stringify({
      ok: true,
      revision: 1,
      structure: {},
      compte: { id: 'c1', identifiant: 'tuteur1', nom_complet: 'Awa Tuteur', role: 'lecteur' },
      tables: { budget_bac: [{ id: 'b1', designation: serveur.libelle, version_enregistrement: 1 }] },
      tombstones: [],
    });
  const client = clientLan(async (chemin) => {
    if (!serveur.enLigne) throw new TypeError('Failed to fetch');
    if (chemin === '/api/wifi/snapshot') serveur.lectures += 1;
    return new Response(chemin === '/api/wifi/snapshot' ? corps() : '{"ok":true}', { status: 200 });
  });
  const session = new SessionCollaborateur({
    client,
    local: stockageMemoire(),
    session: stockageMemoire(),
    maintenant: () => 0,
    nouvelUuid: () => 'u',
    tables: ['budget_bac'],
  });
  let notifications = 0;
  session.ecouter(() => (notifications += 1));
  const connecter = () =>
    session.connecte({
      ok: true,
      token: 'jeton',
      compte: { id: 'c1', identifiant: 'tuteur1', role: 'lecteur' },
    });
  return { serveur, session, connecter, notifications: () => notifications };
}

describe('le rafraîchissement du collaborateur', () => {
  it('une réponse identique ne touche pas aux tables ; une fiche changée les remplace', async () => {
    const { serveur, session, connecter, notifications } = montage();
    await connecter();
    const tables = session.lireEtat().tables;
    expect(tables.budget_bac?.[0]?.designation).toBe('Annales');

    const avant = notifications();
    await session.synchroniser();
    expect(serveur.lectures).toBe(2);
    expect(session.lireEtat().tables).toBe(tables);
    expect(notifications()).toBe(avant);

    serveur.libelle = 'Annales corrigées';
    await session.synchroniser();
    expect(session.lireEtat().tables.budget_bac?.[0]?.designation).toBe('Annales corrigées');
  });

  it('au retour du réseau avec les mêmes tables, la session repasse en ligne sans les redessiner', async () => {
    const { serveur, session, connecter } = montage();
    await connecter();
    const tables = session.lireEtat().tables;
    serveur.enLigne = false;
    await session.synchroniser();
    expect(session.lireEtat().enLigne).toBe(false);
    serveur.enLigne = true;
    await session.synchroniser();
    expect(session.lireEtat()).toMatchObject({ enLigne: true, tables });
  });

  it('après une déconnexion, la connexion suivante relit les tables même inchangées', async () => {
    const { session, connecter } = montage();
    await connecter();
    await session.deconnecter();
    expect(session.lireEtat().tables).toEqual({});
    await connecter();
    expect(session.lireEtat().tables.budget_bac).toHaveLength(1);
  });
});
