import { describe, expect, it } from 'vitest';
import { structureParDefaut } from '../../engine/structure';
import { clientLan, type RepereSnapshot } from './client-lan';
import type { OperationFile } from './file-hors-ligne';

/** A wire answer: status, then the body (an object is sent as JSON, a text as it is), or no answer at all. */
type Fil = readonly [statut: number, corps: unknown, entetes?: Record<string, string>] | 'coupure';

const COUPURE = 'coupure' as const;

function surFil(fil: Fil) {
  const requetes: { chemin: string; init: RequestInit }[] = [];
  const client = clientLan(async (chemin, init) => {
    requetes.push({ chemin, init });
    if (fil === COUPURE) throw new TypeError('Failed to fetch');
    const [statut, corps, entetes] = fil;
    const texte = typeof corps === 'string' ? corps : JSON.stringify(corps);
    return new Response(statut === 304 ? null : texte, { status: statut, headers: entetes });
  });
  return { client, requetes };
}

const FICHE = {
  id: 'b1',
  op_uuid: 'o1',
  cree_le: '',
  modifie_le: '',
  est_formation: false,
  designation: 'Annales',
  version_enregistrement: 4,
};
const OPERATION: OperationFile = {
  op_uuid: 'o1',
  type: 'upsert',
  table: 'budget_bac',
  record: FICHE,
  base_version: 3,
  cree_le: '2026-12-14T20:00:00.000Z',
  force: true,
  compte: 'c1',
};

describe("les réponses de l'appareil maître à l'arrivée du collaborateur", () => {
  it.each<[string, Fil, unknown]>([
    [
      'invitation valable, premier accès',
      [
        200,
        {
          ok: true,
          identifiant: 'tuteur1',
          nom_complet: 'Awa Tuteur',
          sel_hex: 'ab',
          a_mot_de_passe: true,
          premier_acces: true,
        },
      ],
      {
        genre: 'rejointe',
        identifiant: 'tuteur1',
        nom: 'Awa Tuteur',
        compte: { selHex: 'ab', aMotDePasse: true, premierAcces: true },
      },
    ],
    [
      'invitation valable sans nom complet',
      [200, { ok: true, identifiant: 'tuteur1', sel_hex: 'ab' }],
      {
        genre: 'rejointe',
        identifiant: 'tuteur1',
        nom: 'tuteur1',
        compte: { selHex: 'ab', aMotDePasse: false, premierAcces: false },
      },
    ],
    [
      'code inconnu',
      [404, { ok: false, erreur: "Code d'invitation introuvable sur l'appareil maître." }],
      { genre: 'refusee', message: "Code d'invitation introuvable sur l'appareil maître." },
    ],
    [
      'réponse sans sel',
      [200, { ok: true, identifiant: 'tuteur1' }],
      { genre: 'refusee', message: "Code d'invitation refusé par l'appareil maître." },
    ],
    [
      'une liste au lieu d’un objet',
      [200, [1, 2]],
      { genre: 'refusee', message: "Code d'invitation refusé par l'appareil maître." },
    ],
    [
      'page HTML',
      [502, '<html>Bad gateway</html>'],
      { genre: 'injoignable', message: "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local." },
    ],
    [
      'aucune réponse',
      COUPURE,
      { genre: 'injoignable', message: "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local." },
    ],
  ])('rejoindre : %s', async (_cas, fil, attendu) => {
    expect(await surFil(fil).client.rejoindreEquipe(' 042517 ', 'Ordinateur Mac')).toEqual(attendu);
  });

  it.each<[string, Fil, unknown]>([
    [
      'compte trouvé',
      [200, { ok: true, sel_hex: 'cd', a_mot_de_passe: false, premier_acces: false }],
      { genre: 'trouve', compte: { selHex: 'cd', aMotDePasse: false, premierAcces: false } },
    ],
    [
      'identifiant inconnu',
      [404, { ok: false, erreur: "Identifiant collaborateur introuvable sur l'appareil maître." }],
      { genre: 'refusee', message: "Identifiant collaborateur introuvable sur l'appareil maître." },
    ],
    [
      'sel manquant',
      [200, { ok: true, sel_hex: 12 }],
      { genre: 'refusee', message: "Compte collaborateur introuvable sur l'appareil maître." },
    ],
    [
      'corps illisible',
      [200, '{"ok":tr'],
      { genre: 'injoignable', message: "Erreur de communication avec l'appareil maître sur le Wi-Fi local." },
    ],
  ])('sel : %s', async (_cas, fil, attendu) => {
    expect(await surFil(fil).client.lireSel(' Tuteur1 ')).toEqual(attendu);
  });

  it.each<[string, Fil, unknown]>([
    [
      'connexion acceptée',
      [
        200,
        {
          ok: true,
          token: 'jeton',
          compte: { identifiant: 'tuteur1', role: 'gestionnaire' },
          structure: { nomOrganisme: 'Lycée Dorven', inconnu: 1 },
        },
      ],
      {
        genre: 'connectee',
        jeton: 'jeton',
        compte: { id: 'tuteur1', identifiant: 'tuteur1', nom_complet: 'tuteur1', role: 'gestionnaire' },
        structure: { ...structureParDefaut(), nomOrganisme: 'Lycée Dorven' },
      },
    ],
    [
      'secrets incorrects',
      [401, { ok: false, erreur: 'Identifiant, mot de passe ou PIN incorrect.' }],
      { genre: 'refusee', message: 'Identifiant, mot de passe ou PIN incorrect.' },
    ],
    [
      'jeton vide',
      [200, { ok: true, token: '', compte: { identifiant: 'tuteur1' } }],
      { genre: 'refusee', message: "Connexion refusée par l'appareil maître." },
    ],
    [
      'compte sans identifiant',
      [200, { ok: true, token: 'jeton', compte: { role: 'lecteur' } }],
      { genre: 'refusee', message: "Connexion refusée par l'appareil maître." },
    ],
    [
      'aucune réponse',
      COUPURE,
      { genre: 'injoignable', message: "Erreur de communication avec l'appareil maître sur le Wi-Fi local." },
    ],
  ])('connexion : %s', async (_cas, fil, attendu) => {
    expect(await surFil(fil).client.connexionCollaborateur({ identifiant: 'tuteur1' })).toEqual(attendu);
  });
});

describe('les lectures du snapshot', () => {
  const RESEAU = { genre: 'injoignable', message: 'Réseau Wi-Fi temporairement inaccessible.' };

  it.each<[string, Fil, unknown]>([
    [
      'les tables, sans les lignes qui ne sont pas des fiches',
      [
        200,
        {
          ok: true,
          tables: { budget_bac: [FICHE, 'x', { designation: 'sans id' }], tombes: 'pas une liste' },
          compte: { id: 'c1', identifiant: 'tuteur1', nom_complet: 'Awa Tuteur', role: 'lecteur' },
        },
        { ETag: '"7-1"' },
      ],
      {
        genre: 'tables',
        tables: { budget_bac: [FICHE] },
        structure: structureParDefaut(),
        compte: { id: 'c1', identifiant: 'tuteur1', nom_complet: 'Awa Tuteur', role: 'lecteur' },
        repere: { etag: '"7-1"', texte: expect.stringContaining('"budget_bac"') },
      },
    ],
    [
      'sans compte lisible : le compte connecté reste',
      [200, { ok: true, tables: {}, compte: 'tuteur1' }],
      {
        genre: 'tables',
        tables: {},
        structure: structureParDefaut(),
        compte: null,
        repere: { etag: null, texte: '{"ok":true,"tables":{},"compte":"tuteur1"}' },
      },
    ],
    [
      'session révoquée',
      [401, { ok: false, erreur: 'Session révoquée par le Propriétaire.' }],
      { genre: 'revoque', message: 'Session révoquée par le Propriétaire.' },
    ],
    [
      'accès interdit, corps illisible',
      [403, 'Forbidden'],
      { genre: 'revoque', message: 'Session expirée ou révoquée par le Propriétaire.' },
    ],
    ['erreur du serveur sans raison', [500, { ok: false }], RESEAU],
    [
      'refus avec sa raison',
      [200, { ok: false, erreur: 'Partage Wi-Fi arrêté.' }],
      { genre: 'injoignable', message: 'Partage Wi-Fi arrêté.' },
    ],
    ['un succès sur un code d’erreur', [500, { ok: true, tables: {} }], RESEAU],
    ['texte qui n’est pas du JSON', [200, '<html></html>'], RESEAU],
    ['JSON nul', [200, 'null'], RESEAU],
    ['un 304 sans repère demandé', [304, ''], RESEAU],
    ['aucune réponse', COUPURE, RESEAU],
  ])('%s', async (_cas, fil, attendu) => {
    expect(await surFil(fil).client.lireSnapshot('jeton')).toEqual(attendu);
  });

  const DEJA: RepereSnapshot = { etag: '"7-1"', texte: '{"ok":true,"tables":{}}' };

  it.each<[string, Fil, string]>([
    ['un 304 à la condition', [304, ''], 'inchange'],
    ['le même texte, sans ETag', [200, DEJA.texte], 'inchange'],
    ['un autre texte', [200, { ok: true, tables: { budget_bac: [] } }], 'tables'],
    ['le même texte sur une erreur', [500, DEJA.texte], 'injoignable'],
  ])('avec le repère du snapshot appliqué : %s', async (_cas, fil, genre) => {
    const { client, requetes } = surFil(fil);
    expect((await client.lireSnapshot('jeton', DEJA)).genre).toBe(genre);
    expect(new Headers(requetes[0]?.init.headers).get('If-None-Match')).toBe('"7-1"');
  });
});

describe("les réponses de l'appareil maître à un changement", () => {
  const DISTANT = { ...FICHE, designation: 'Annales (maître)', version_enregistrement: 5 };

  it.each<[string, Fil, unknown]>([
    [
      'accepté avec la fiche stockée',
      [200, { ok: true, record: DISTANT }],
      { genre: 'acceptee', record: DISTANT },
    ],
    ['accepté sans fiche', [200, { ok: true, doublon: true }], { genre: 'acceptee', record: null }],
    [
      'accepté avec une fiche illisible',
      [200, { ok: true, record: 'b1' }],
      { genre: 'acceptee', record: null },
    ],
    [
      'session révoquée',
      [401, { ok: false, erreur: 'Session révoquée par le Propriétaire.' }],
      { genre: 'revoque', message: 'Session révoquée par le Propriétaire.' },
    ],
    [
      'session révoquée sans raison',
      [401, {}],
      { genre: 'revoque', message: 'Session révoquée ou expirée.' },
    ],
    [
      'rôle insuffisant',
      [403, { ok: false }],
      { genre: 'refusee', message: 'Action refusée pour votre rôle.' },
    ],
    [
      'conflit de version',
      [
        409,
        {
          ok: false,
          conflit: true,
          erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.',
          current: DISTANT,
          revision: 9,
        },
      ],
      {
        genre: 'conflit',
        distant: DISTANT,
        message: 'Conflit de version : cette fiche a été modifiée ailleurs.',
      },
    ],
    [
      'conflit sans la version du maître',
      [409, { ok: false, conflit: true, current: [] }],
      { genre: 'refusee', message: 'Conflit de version.' },
    ],
    [
      'champ manquant',
      [400, { ok: false, erreur: 'Table inconnue.' }],
      { genre: 'refusee', message: 'Table inconnue.' },
    ],
    [
      'disque plein chez le maître',
      [503, { ok: false, erreur: 'Modification non enregistrée. Réessayez dans un instant.' }],
      { genre: 'reessayer', message: 'Modification non enregistrée. Réessayez dans un instant.' },
    ],
    [
      'maître momentanément occupé, sans raison',
      [503, {}],
      { genre: 'reessayer', message: 'Appareil maître momentanément indisponible.' },
    ],
    ['erreur sans raison', [500, {}], { genre: 'refusee', message: "Action refusée par l'appareil maître." }],
    ['corps illisible', [200, '<html></html>'], { genre: 'hors_ligne' }],
    ['aucune réponse', COUPURE, { genre: 'hors_ligne' }],
  ])('%s', async (_cas, fil, attendu) => {
    expect(await surFil(fil).client.envoyerMutation('jeton', OPERATION, false)).toEqual(attendu);
  });

  it("envoie l'opération sans les marques de la file, avec le « force » demandé et le jeton", async () => {
    const { client, requetes } = surFil([200, { ok: true }]);
    await client.envoyerMutation('jeton', OPERATION, false);
    const { force: _marque, compte: _compte, ...envoi } = OPERATION;
    void _marque;
    void _compte;
    expect(requetes[0]?.chemin).toBe('/api/wifi/mutate');
    expect(JSON.parse(String(requetes[0]?.init.body))).toEqual({ ...envoi, force: false });
    expect(new Headers(requetes[0]?.init.headers).get('Authorization')).toBe('Bearer jeton');
  });
});

describe("un appareil maître qui ne répond jamais jusqu'au bout", () => {
  // What fetch does with the call's signal: the wait for the headers, or the body's reading, fails on abort.
  const abandon = (signal: AbortSignal | null | undefined) =>
    new Promise<never>((_, echec) =>
      signal?.addEventListener('abort', () => echec(new DOMException('délai dépassé', 'AbortError'))),
    );
  const silence = (_chemin: string, init: RequestInit) => abandon(init.signal);
  const corpsInterrompu = async (_chemin: string, init: RequestInit) =>
    new Response(
      new ReadableStream({
        start(flux) {
          flux.enqueue(new TextEncoder().encode('{"ok":true,"tab'));
          void abandon(init.signal).catch((e: unknown) => flux.error(e));
        },
      }),
      { status: 200, headers: { ETag: '"r1"' } },
    );

  it.each([
    ['sans en-têtes', silence],
    ['corps interrompu', corpsInterrompu],
  ])('%s : chaque appel rend la main au bout du délai', async (_cas, requeteur) => {
    const client = clientLan(requeteur, 5);
    const injoignable = { genre: 'injoignable', message: expect.any(String) };
    expect(await client.rejoindreEquipe('ABC', 'Téléphone')).toEqual(injoignable);
    expect(await client.lireSel('tuteur1')).toEqual(injoignable);
    expect(await client.connexionCollaborateur({ identifiant: 'tuteur1' })).toEqual(injoignable);
    expect(await client.lireSnapshot('jeton')).toEqual(injoignable);
    expect(await client.envoyerMutation('jeton', OPERATION, false)).toEqual({ genre: 'hors_ligne' });
    await expect(client.deconnexionCollaborateur('jeton')).resolves.toBeUndefined();
  });

  it("une réponse lente mais qui avance n'est jamais coupée, même au-delà du délai", async () => {
    const texte = JSON.stringify({ ok: true, tables: { budget_bac: [FICHE] }, compte: { identifiant: 't' } });
    const morceaux = texte.match(/.{1,8}/g) ?? [];
    const client = clientLan(
      async (_chemin, init) =>
        new Response(
          new ReadableStream({
            start(flux) {
              void abandon(init.signal).catch((e: unknown) => flux.error(e));
              // One part every 10 ms against a 100 ms deadline: the whole answer takes far longer.
              const suite = () => {
                const morceau = morceaux.shift();
                if (morceau === undefined) return flux.close();
                flux.enqueue(new TextEncoder().encode(morceau));
                setTimeout(suite, 10);
              };
              suite();
            },
          }),
          { status: 200 },
        ),
      100,
    );
    expect(morceaux.length * 10).toBeGreaterThan(200);
    expect(await client.lireSnapshot('jeton')).toMatchObject({
      genre: 'tables',
      tables: { budget_bac: [FICHE] },
    });
  });
});
