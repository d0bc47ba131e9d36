/* global document, window, requestAnimationFrame */
// First-screen benchmark of the built page (dist/). Sizes: every file the first screen loads (the entry
// script, what it imports statically, the stylesheets of index.html) in bytes and with Brotli at quality 11,
// against the goal of 110 KB together; then, for each later screen, the chunks it adds. Times, in headless
// Chromium, medians of interleaved runs: the owner's set-up and lock screens from navigation to their first
// frame, the owner's creation and an unlock until the dashboard's first frame, and a collaborator's first
// screen with every asset answered after a LAN delay. With BANC_PREMIER_ECRAN_REFERENCE set to another build
// (e.g. the one before a change), both are measured in the same runs: copy a whole dist/ aside for it, since
// the build copies the icons and logos into dist/ only. Measures only; asserts nothing.
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { chromium } from 'playwright-core';
import { preview } from 'vite';

const racine = resolve(import.meta.dirname, '..');
const REPETITIONS = Math.max(7, Number(process.env.BANC_PREMIER_ECRAN_REPETITIONS ?? 7));
// One way of a phone's Wi-Fi round trip to the owner's device, added to every asset the collaborator fetches.
const LATENCE_LAN_MS = Number(process.env.BANC_PREMIER_ECRAN_LATENCE_MS ?? 20);
const OBJECTIF_KO = 110;
const PIN = '123456';
// Time between the first frame and the first keystroke: nobody types a PIN sooner. The later chunks fetched
// once the first screen is drawn are meant to have arrived by then; 0 measures the worst case.
const SAISIE_MS = Number(process.env.BANC_PREMIER_ECRAN_SAISIE_MS ?? 1000);

const builds = [['actuel', resolve(racine, process.env.BANC_PREMIER_ECRAN_DIST ?? 'dist')]];
if (process.env.BANC_PREMIER_ECRAN_REFERENCE)
  builds.push(['référence', resolve(racine, process.env.BANC_PREMIER_ECRAN_REFERENCE)]);
for (const [, dist] of builds)
  if (!existsSync(resolve(dist, 'index.html')))
    throw new Error(`${dist} sans index.html : lancez d'abord npx vite build`);

const brotli = (octets) =>
  brotliCompressSync(octets, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
const ko = (octets) => (octets / 1024).toFixed(1);

/** The chunks a script imports statically (what the engine fetches before running it), transitively. */
function fermetureStatique(dist, depart, dejaCharges = new Set()) {
  const vus = new Set();
  const visiter = (fichier) => {
    if (vus.has(fichier) || dejaCharges.has(fichier)) return;
    vus.add(fichier);
    const source = readFileSync(resolve(dist, fichier), 'utf8');
    for (const m of source.matchAll(/(?:^|[;\n}])\s*import\s*(?:[^'"()]*?from\s*)?["']\.\/([^"']+\.js)["']/g))
      visiter(`assets/${m[1]}`);
  };
  visiter(depart);
  return [...vus];
}

function tailles(nom, dist) {
  const html = readFileSync(resolve(dist, 'index.html'), 'utf8');
  const entree = html.match(/<script[^>]+src="\.\/(assets\/[^"]+\.js)"/)[1];
  const styles = [...html.matchAll(/<link[^>]+rel="stylesheet"[^>]+href="\.\/(assets\/[^"]+\.css)"/g)].map(
    (m) => m[1],
  );
  const premier = [...fermetureStatique(dist, entree), ...styles];
  console.log(`Premier écran (${nom}, ${dist}) :`);
  let total = 0;
  for (const fichier of premier) {
    const octets = readFileSync(resolve(dist, fichier));
    const compresse = brotli(octets);
    total += compresse;
    console.log(
      `  ${fichier.padEnd(44)} ${ko(octets.length).padStart(7)} Ko brut ${ko(compresse).padStart(6)} Ko Brotli`,
    );
  }
  console.log(`  total ${ko(total)} Ko Brotli (objectif ≤ ${OBJECTIF_KO} Ko)`);
  // Each later screen's own chunk, named by its source module, with what it adds to the first screen's files.
  const charges = new Set(premier);
  const fichiers = readdirSync(resolve(dist, 'assets'));
  for (const [ecran, prefixe] of [
    ['coquille déverrouillée', 'Coquille-'],
    ['client du collaborateur', 'ApplicationCollaborateur-'],
    ['création du Propriétaire', 'initialisation-'],
  ]) {
    const chunk = fichiers.find((f) => f.startsWith(prefixe) && f.endsWith('.js'));
    if (!chunk) continue;
    const ajoutes = fermetureStatique(dist, `assets/${chunk}`, charges);
    const octets = ajoutes.reduce((s, f) => s + brotli(readFileSync(resolve(dist, f))), 0);
    console.log(
      `  + ${ecran} : ${ajoutes.length} fichier(s), ${ko(octets)} Ko Brotli (${ajoutes.map((f) => f.slice(7)).join(', ')})`,
    );
  }
}

for (const [nom, dist] of builds) tailles(nom, dist);

function mediane(valeurs) {
  const triees = [...valeurs].sort((a, b) => a - b);
  const milieu = Math.floor(triees.length / 2);
  return triees.length % 2 ? triees[milieu] : (triees[milieu - 1] + triees[milieu]) / 2;
}

// From navigation start (or the next event of the given type) to the first frame showing the selector.
const SCRIPT_MESURE = () => {
  window.__attendreEcran = (selecteur, type) =>
    new Promise((resoudre) => {
      const suivre = (debut) => {
        const attendre = () => {
          if (!document.querySelector(selecteur)) return requestAnimationFrame(attendre);
          requestAnimationFrame(() => setTimeout(() => resoudre(performance.now() - debut), 0));
        };
        attendre();
      };
      if (!type) suivre(0);
      else document.addEventListener(type, (e) => suivre(e.timeStamp), { capture: true, once: true });
    });
};

const serveurs = [];
for (const [nom, dist] of builds) {
  const serveur = await preview({
    configFile: false,
    root: racine,
    build: { outDir: dist },
    preview: { host: '127.0.0.1', port: 0, strictPort: false },
    logLevel: 'warn',
  });
  serveurs.push({ nom, serveur, adresse: serveur.resolvedUrls.local[0] });
}

const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});

async function nouvellePage(contexte) {
  const page = await contexte.newPage();
  await page.addInitScript(SCRIPT_MESURE);
  return page;
}

const attendreEcran = (page, selecteur, type = null) =>
  page.evaluate(({ selecteur, type }) => window.__attendreEcran(selecteur, type), { selecteur, type });

/** Set-up screen on an empty profile, then the owner's creation until the dashboard. */
async function initialisation(adresse) {
  const contexte = await navigateur.newContext({ viewport: { width: 1200, height: 800 } });
  try {
    const page = await nouvellePage(contexte);
    await page.goto(adresse, { waitUntil: 'commit' });
    const ecran = await attendreEcran(page, '[data-testid="ecran-initialisation"]');
    await page.waitForTimeout(SAISIE_MS);
    await page.getByTestId('champ-identifiant').fill('Banc');
    await page.getByTestId('champ-pin').fill(PIN);
    const mesure = attendreEcran(page, '[data-testid="bouton-verrouiller"]', 'click');
    await page.getByTestId('bouton-creer-proprietaire').click();
    return { ecran, creation: await mesure };
  } finally {
    await contexte.close();
  }
}

/** Lock screen of a profile holding the owner (a new window starts locked), then an unlock. */
async function verrouillage(contexte, adresse) {
  const page = await nouvellePage(contexte);
  try {
    await page.goto(adresse, { waitUntil: 'commit' });
    const ecran = await attendreEcran(page, '[data-testid="ecran-connexion"]');
    await page.waitForTimeout(SAISIE_MS);
    await page.getByTestId('login-pin').fill(PIN);
    const mesure = attendreEcran(page, '[data-testid="bouton-verrouiller"]', 'submit');
    await page.getByTestId('login-pin').press('Enter');
    return { ecran, deverrouillage: await mesure };
  } finally {
    await page.close();
  }
}

/** A collaborator's first screen, the owner's device played by a route answering after the LAN delay. */
async function collaborateur(adresse) {
  const contexte = await navigateur.newContext({ viewport: { width: 375, height: 812 } });
  try {
    const page = await nouvellePage(contexte);
    await page.route('**/*', async (route) => {
      await new Promise((fin) => setTimeout(fin, LATENCE_LAN_MS));
      if (new URL(route.request().url()).pathname === '/api/wifi/info')
        return route.fulfill({
          contentType: 'application/json',
          body: JSON.stringify({
            mode_principal: true,
            app_nom: 'Banc',
            app_version: '1',
            structure_nom: 'Banc',
            revision: 0,
          }),
        });
      return route.continue();
    });
    await page.goto(`${adresse}?invite=BANC`, { waitUntil: 'commit' });
    return await attendreEcran(
      page,
      '[data-testid="ecran-rejoindre-equipe"], [data-testid="form-connexion-collaborateur"]',
    );
  } finally {
    await contexte.close();
  }
}

try {
  const mesures = new Map(
    serveurs.map(({ nom }) => [nom, { init: [], creation: [], verrou: [], deverrou: [], collab: [] }]),
  );
  const profils = new Map();
  for (const { nom, adresse } of serveurs) {
    const contexte = await navigateur.newContext({ viewport: { width: 1200, height: 800 } });
    const page = await contexte.newPage();
    await page.goto(adresse);
    await page.getByTestId('champ-identifiant').fill('Banc');
    await page.getByTestId('champ-pin').fill(PIN);
    await page.getByTestId('bouton-creer-proprietaire').click();
    await page.getByTestId('bouton-verrouiller').waitFor({ timeout: 30_000 });
    await page.close();
    profils.set(nom, contexte);
  }
  for (let r = 0; r < REPETITIONS; r += 1)
    for (const { nom, adresse } of r % 2 ? [...serveurs].reverse() : serveurs) {
      const m = mesures.get(nom);
      const { ecran, creation } = await initialisation(adresse);
      m.init.push(ecran);
      m.creation.push(creation);
      const { ecran: verrou, deverrouillage } = await verrouillage(profils.get(nom), adresse);
      m.verrou.push(verrou);
      m.deverrou.push(deverrouillage);
      m.collab.push(await collaborateur(adresse));
    }
  console.log(`Temps (Chromium sans affichage), médianes sur ${REPETITIONS} mesures entrelacées :`);
  const libelles = {
    init: 'écran d’initialisation (depuis la navigation)',
    creation: 'création du Propriétaire → tableau de bord',
    verrou: 'écran de verrouillage (depuis la navigation)',
    deverrou: 'déverrouillage → tableau de bord (PBKDF2 compris)',
    collab: `premier écran du collaborateur (+${LATENCE_LAN_MS} ms par requête)`,
  };
  for (const [cle, libelle] of Object.entries(libelles)) {
    const valeurs = serveurs.map(({ nom }) => `${nom} ${mediane(mesures.get(nom)[cle]).toFixed(0)} ms`);
    const rapport =
      serveurs.length > 1
        ? ` (${(mediane(mesures.get('actuel')[cle]) / mediane(mesures.get('référence')[cle])).toFixed(2)}×)`
        : '';
    console.log(`  ${libelle} : ${valeurs.join(', ')}${rapport}`);
  }
  for (const contexte of profils.values()) await contexte.close();
} finally {
  await navigateur.close();
  for (const { serveur } of serveurs) await new Promise((fin) => serveur.httpServer.close(fin));
}
