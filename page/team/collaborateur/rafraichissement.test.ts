import { describe, expect, it } from 'vitest';
import { structureParDefaut } from '../../engine/structure';
import { stockageMemoire } from '../../platform/stockage-memoire';
import { clientLan } from './client-lan';
import { SessionCollaborateur } from './session';

// The real client and session over a stand-in fetch: what the periodic refresh does with the answers.
function montage({ etags = false } = {}) {
  const serveur = {
    enLigne: true,
    lectures: 0,
    libelle: 'Annales',
    /** The If-None-Match of every snapshot request, null when absent. */
    conditions: [] as (string | null)[],
    reponses304: 0,
    /** When set, snapshot answers wait for it: a download still under way. */
    porte: null as Promise<void> | null,
  };
  const corps = () =>
    JSON.stringify({
      ok: true,
      revision: 1,
      structure: {},
      compte: { id: 'c1', identifiant: 'tuteur1', nom_complet: 'Awa Tuteur', role: 'lecteur' },
      tables: { budget_bac: [{ id: 'b1', designation: serveur.libelle, version_enregistrement: 1 }] },
      tombstones: [],
    });
  // The tag changes whenever the body does, as the owner's server computes it.
  const etag = () =>
    `"${serveur.libelle.length}-${[...serveur.libelle].reduce((h, c) => h * 31 + c.charCodeAt(0), 7) >>> 0}"`;
  const client = clientLan(async (chemin, init) => {
    if (!serveur.enLigne) throw new TypeError('Failed to fetch');
    if (chemin !== '/api/wifi/snapshot') return new Response('{"ok":true}', { status: 200 });
    serveur.lectures += 1;
    if (serveur.porte) await serveur.porte;
    const condition = new Headers(init.headers).get('If-None-Match');
    serveur.conditions.push(condition);
    if (!etags) return new Response(corps(), { status: 200 });
    if (condition === etag()) {
      serveur.reponses304 += 1;
      return new Response(null, { status: 304, headers: { ETag: etag() } });
    }
    return new Response(corps(), { status: 200, headers: { ETag: etag() } });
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
      genre: 'connectee',
      jeton: 'jeton',
      compte: { id: 'c1', identifiant: 'tuteur1', nom_complet: 'tuteur1', role: 'lecteur' },
      structure: structureParDefaut(),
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

  it('avec un serveur qui étiquette ses réponses, une lecture inchangée est un 304 sans corps qui garde les tables', async () => {
    const { serveur, session, connecter, notifications } = montage({ etags: true });
    await connecter();
    const tables = session.lireEtat().tables;
    const avant = notifications();
    await session.synchroniser();
    await session.synchroniser();
    expect(serveur.conditions).toEqual([null, serveur.conditions[1], serveur.conditions[1]]);
    expect(serveur.conditions[1]).toMatch(/^"/);
    expect(serveur.reponses304).toBe(2);
    expect(session.lireEtat().tables).toBe(tables);
    expect(notifications()).toBe(avant);

    serveur.libelle = 'Annales corrigées';
    await session.synchroniser();
    expect(serveur.reponses304).toBe(2);
    expect(session.lireEtat().tables.budget_bac?.[0]?.designation).toBe('Annales corrigées');
    // The next read carries the new tag, not the first one.
    await session.synchroniser();
    expect(serveur.reponses304).toBe(3);
  });

  it('une lecture longue n’est jamais doublée par la période ; une lecture demandée pendant elle se fait une fois après', async () => {
    const { serveur, session, connecter } = montage();
    await connecter();
    let ouvrir!: () => void;
    serveur.porte = new Promise((o) => (ouvrir = o));
    const passes = [session.synchroniser(), session.synchroniser(), session.rafraichirSnapshot()];
    await Promise.resolve();
    expect(serveur.lectures).toBe(2);
    serveur.libelle = 'Annales corrigées';
    serveur.porte = null;
    ouvrir();
    await Promise.all(passes);
    expect(serveur.lectures).toBe(3);
    expect(session.lireEtat().tables.budget_bac?.[0]?.designation).toBe('Annales corrigées');
  });

  it('après une déconnexion, la reconnexion relit le snapshot sans condition', async () => {
    const { serveur, session, connecter } = montage({ etags: true });
    await connecter();
    await session.deconnecter();
    await connecter();
    expect(serveur.conditions).toEqual([null, null]);
    expect(session.lireEtat().tables.budget_bac).toHaveLength(1);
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
