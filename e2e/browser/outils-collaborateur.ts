import { readFileSync } from 'node:fs';
import { extname, resolve } from 'node:path';
import { expect, type Page, type Route } from '@playwright/test';

// A small LAN server played by the browser tests and the collaborator benchmark, on a non-loopback origin (no
// secure context, so no Web Crypto): it answers the routes the collaborator's client uses and serves the built
// page with the collaborator marker, as the owner's device does.

const PORT = Number(process.env.DORVEN_PREVIEW_PORT ?? 4173);
export const ORIGINE = `http://lan.test:${PORT}`;
const DIST = resolve(import.meta.dirname, '../../dist');
const MARQUEUR = '<meta name="dorven-wifi-host" content="1">';
/** A complete module1 record, as the owner's device would publish it. */
export function matiere(id: string, code: string, nom: string, version: number): Record<string, unknown> {
  return {
    id,
    code_matiere: code,
    matiere_serie: nom,
    serie_bac: 'Terminale C (Maths-Physique)',
    coefficient: 5,
    chapitre_cle: 'Fonctions',
    date_cible: '30/06/2027',
    nb_chapitres: 8,
    montant_attendu: 10000,
    montant_verse: 5000,
    reste_a_payer: 5000,
    statut: 'Prioritaire',
    version_enregistrement: version,
  };
}

const TYPES: Record<string, string> = {
  '.js': 'application/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
};

export interface FauxServeur {
  enLigne: boolean;
  premierAcces: boolean;
  /** Answers the next upsert with a 409 carrying this record. */
  conflit: Record<string, unknown> | null;
  /** Answers the next mutation with this refusal, as the owner's device refuses a change for good. */
  refus: { readonly statut: number; readonly erreur: string } | null;
  tables: Record<string, Record<string, unknown>[]>;
  mutations: Record<string, unknown>[];
  connexions: Record<string, unknown>[];
  /** The owner revoked the account: every authenticated call answers 401. */
  revoque: boolean;
  /** The login answers 401 with this text. */
  refusConnexion: string | null;
  /** The If-None-Match of every snapshot request (null when absent), and how many got a 304. */
  conditions: (string | null)[];
  reponses304: number;
}

export async function installerServeur(page: Page, origine = ORIGINE): Promise<FauxServeur> {
  const serveur: FauxServeur = {
    enLigne: true,
    premierAcces: true,
    refus: null,
    conflit: null,
    tables: {
      matieres_programme: [matiere('mat-1', 'MAT-2026-0001', 'Mathématiques', 2)],
      annales_bacs_blancs: [
        {
          id: 'ann-1',
          code_epreuve: 'ANN-2026-0001',
          date_composition: '20/11/2026',
          code_matiere: 'MAT-2026-0001',
          type_epreuve: 'Annale officielle',
          intitule_sujet: 'Bac blanc de novembre',
          note_obtenue: 15.5,
          note_visee: 14,
          temps_compose: 180,
          statut: 'Objectif atteint',
          version_enregistrement: 1,
        },
      ],
    },
    mutations: [],
    connexions: [],
    revoque: false,
    refusConnexion: null,
    conditions: [],
    reponses304: 0,
  };
  // As the owner's server does: a tag that changes whenever the served body changes.
  const etag = (corps: string) =>
    `"${corps.length.toString(16)}-${[...corps].reduce((h, c) => (h * 31 + c.charCodeAt(0)) >>> 0, 7).toString(16)}"`;
  const compte = () => ({
    id: 'c1',
    identifiant: 'tuteur1',
    nom_complet: 'Awa Tuteur',
    role: 'gestionnaire',
  });
  const json = (route: Route, corps: unknown, status = 200) =>
    route.fulfill({ status, contentType: 'application/json', body: JSON.stringify(corps) });
  await page.route(`${origine}/**`, async (route) => {
    const url = new URL(route.request().url());
    const chemin = url.pathname;
    if (chemin.startsWith('/api/wifi/')) {
      if (!serveur.enLigne) return route.abort('connectionrefused');
      const corps = (route.request().postDataJSON() ?? {}) as Record<string, unknown>;
      const authentifiee = ['/api/wifi/snapshot', '/api/wifi/mutate'].includes(chemin);
      if (authentifiee && serveur.revoque) {
        return json(route, { ok: false, erreur: 'Session révoquée par le Propriétaire.' }, 401);
      }
      switch (chemin) {
        case '/api/wifi/info':
          return json(route, {
            mode_principal: true,
            app_nom: 'DORVEN',
            structure_nom: 'Lycée Savorgnan',
            revision: 1,
          });
        case '/api/wifi/rejoindre':
          return corps.code === '042517'
            ? json(route, {
                ok: true,
                identifiant: 'tuteur1',
                nom_complet: 'Awa Tuteur',
                role: 'gestionnaire',
                premier_acces: serveur.premierAcces,
                a_mot_de_passe: true,
                sel_hex: '00112233445566778899aabbccddeeff',
              })
            : json(route, { ok: false, erreur: "Code d'invitation introuvable sur l'appareil maître." }, 404);
        case '/api/wifi/login':
          serveur.connexions.push(corps);
          if (serveur.refusConnexion) return json(route, { ok: false, erreur: serveur.refusConnexion }, 401);
          serveur.premierAcces = false;
          return json(route, {
            ok: true,
            token: 'a'.repeat(64),
            compte: compte(),
            structure: {},
            revision: 1,
          });
        case '/api/wifi/snapshot': {
          const texte = JSON.stringify({
            ok: true,
            revision: 1,
            structure: {},
            compte: compte(),
            tables: serveur.tables,
            tombstones: [],
          });
          const condition = (await route.request().headerValue('if-none-match')) ?? null;
          serveur.conditions.push(condition);
          if (condition === etag(texte)) {
            serveur.reponses304 += 1;
            return route.fulfill({ status: 304, headers: { ETag: etag(texte) } });
          }
          return route.fulfill({
            status: 200,
            contentType: 'application/json',
            headers: { ETag: etag(texte) },
            body: texte,
          });
        }
        case '/api/wifi/logout':
          return json(route, { ok: true });
        case '/api/wifi/mutate': {
          serveur.mutations.push(corps);
          if (serveur.refus) {
            const { statut, erreur } = serveur.refus;
            serveur.refus = null;
            return json(route, { ok: false, erreur }, statut);
          }
          if (serveur.conflit && corps.force !== true) {
            const current = serveur.conflit;
            serveur.conflit = null;
            return json(
              route,
              {
                ok: false,
                conflit: true,
                erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.',
                current,
                revision: 2,
              },
              409,
            );
          }
          return json(route, { ok: true, record: corps.record, revision: 2 });
        }
      }
      return json(route, { ok: false, erreur: 'Route inconnue.' }, 404);
    }
    const fichier = chemin === '/' || !extname(chemin) ? 'index.html' : chemin.slice(1);
    const octets = readFileSync(resolve(DIST, fichier));
    if (fichier === 'index.html') {
      return route.fulfill({
        contentType: 'text/html',
        body: octets.toString('utf8').replace('</head>', `${MARQUEUR}</head>`),
      });
    }
    return route.fulfill({
      contentType: TYPES[extname(fichier)] ?? 'application/octet-stream',
      body: octets,
    });
  });
  return serveur;
}

/**
 * Signs the stand-in server's collaborator in from the invitation link, past the first access (the server's
 * `premierAcces` set to false), and waits for the collaborator's banner.
 */
export async function connecterCollaborateur(page: Page): Promise<void> {
  await page.goto(`${ORIGINE}/rejoindre-equipe?invite=042517`);
  await page.getByTestId('btn-verifier-invitation-wifi').click();
  await page.getByTestId('wifi-login-mdp').fill('personnel2');
  await page.getByTestId('wifi-login-pin').fill('222222');
  await page.getByTestId('btn-connexion-collaborateur-wifi').click();
  await expect(page.getByTestId('banniere-wifi-secondaire')).toBeVisible({ timeout: 60_000 });
}
