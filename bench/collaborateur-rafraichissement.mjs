/* global window, document, requestAnimationFrame, MutationObserver */
// Collaborator refresh benchmark: the built page in Chromium, signed in as a collaborator against a stand-in
// LAN server on 127.0.0.1 whose snapshot holds N budget records, with the budget list open. Times, for a
// refresh that changes one record (new revision) and for one that changes nothing (same revision): the
// answer's size on the wire (the stand-in answers ETag / 304 and gzip as the owner's server does), from the click on "Synchroniser" to the changed row painted, and the main thread's long
// tasks meanwhile. Measures only; asserts nothing. Needs a built page (dist/, `make build`).
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { existsSync, readFileSync } from 'node:fs';
import { extname, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const racine = resolve(import.meta.dirname, '..');
const DIST = resolve(racine, 'dist');
const nombre = Number(process.env.BANC_COLLABORATEUR_NOMBRE ?? 10000);
const essais = Number(process.env.BANC_COLLABORATEUR_ESSAIS ?? 5);
const MARQUEUR = '<meta name="dorven-wifi-host" content="1">';
const TYPES = {
  '.js': 'application/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
};
const POSTES = ['Cours de répétition / Prépa', 'Achat annales & fascicules', 'Transport & Repas examen'];

if (!existsSync(resolve(DIST, 'index.html'))) {
  console.error('Page absente : lancez `make build` avant ce banc.');
  process.exit(1);
}

function operation(i, libelle) {
  const jour = String((i % 28) + 1).padStart(2, '0');
  return {
    id: `op-${i}`,
    reference_mvt: `CAI-2026-${String(i).padStart(5, '0')}`,
    date_mvt: `${jour}/11/2026`,
    code_matiere: 'MAT-2026-0001',
    type_mouvement: i % 3 === 0 ? 'Entrée' : 'Sortie',
    poste_bac: POSTES[i % POSTES.length],
    designation: libelle ?? `Dépense numéro ${i} pour la préparation du bac blanc`,
    mode_paiement: 'MTN Mobile Money',
    montant_mvt: 500 + (i % 40) * 250,
    statut: 'Payé',
    version_enregistrement: 1,
    cree_le: '2026-11-01T08:00:00.000Z',
    modifie_le: '2026-11-01T08:00:00.000Z',
  };
}

const etat = {
  revision: 1,
  budget: Array.from({ length: nombre }, (_, i) => operation(i)),
  corps: '',
  gzip: Buffer.alloc(0),
  etag: '',
};
/** Bytes written for each snapshot answer (status line, headers and body), with its status. */
const lectures = [];
const compte = { id: 'c1', identifiant: 'tuteur1', nom_complet: 'Awa Tuteur', role: 'lecteur' };
function publier() {
  etat.corps = JSON.stringify({
    ok: true,
    revision: etat.revision,
    structure: {},
    compte,
    tables: { budget_bac: etat.budget },
    tombstones: [],
  });
  etat.gzip = gzipSync(etat.corps);
  etat.etag = `"${createHash('sha256').update(etat.corps).digest('hex').slice(0, 32)}"`;
}
publier();

function repondreSnapshot(requete, reponse) {
  const socket = reponse.socket;
  const avant = socket?.bytesWritten ?? 0;
  reponse.on('finish', () =>
    lectures.push({ statut: reponse.statusCode, octets: (socket?.bytesWritten ?? 0) - avant }),
  );
  const commun = { ETag: etat.etag, Vary: 'Accept-Encoding', 'Cache-Control': 'no-cache' };
  if (requete.headers['if-none-match'] === etat.etag) {
    reponse.writeHead(304, commun);
    return reponse.end();
  }
  const gzip = /\bgzip\b/.test(requete.headers['accept-encoding'] ?? '');
  reponse.writeHead(200, {
    ...commun,
    'Content-Type': 'application/json',
    ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
  });
  reponse.end(gzip ? etat.gzip : etat.corps);
}

const serveur = createServer((requete, reponse) => {
  const chemin = new URL(requete.url ?? '/', 'http://x').pathname;
  const json = (corps) => {
    reponse.writeHead(200, { 'Content-Type': 'application/json' });
    reponse.end(corps);
  };
  if (chemin === '/api/wifi/snapshot') return repondreSnapshot(requete, reponse);
  if (chemin === '/api/wifi/info')
    return json(JSON.stringify({ mode_principal: true, revision: etat.revision }));
  if (chemin.startsWith('/api/wifi/')) return json(JSON.stringify({ ok: true }));
  const fichier = chemin === '/' || !extname(chemin) ? 'index.html' : chemin.slice(1);
  const complet = resolve(DIST, fichier);
  if (!complet.startsWith(DIST) || !existsSync(complet)) {
    reponse.writeHead(404);
    return reponse.end();
  }
  const octets = readFileSync(complet);
  if (fichier === 'index.html') {
    reponse.writeHead(200, { 'Content-Type': 'text/html' });
    return reponse.end(octets.toString('utf8').replace('</head>', `${MARQUEUR}</head>`));
  }
  reponse.writeHead(200, { 'Content-Type': TYPES[extname(fichier)] ?? 'application/octet-stream' });
  reponse.end(octets);
});
await new Promise((pret) => serveur.listen(0, '127.0.0.1', pret));
const port = serveur.address().port;

const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});

/** In the page: clicks "Synchroniser", then waits for `attendu` in the list (or 1.5 s of quiet) and a paint. */
async function mesurerRafraichissement(page, attendu) {
  return page.evaluate(async (texte) => {
    const longues = [];
    const observateur = new PerformanceObserver((l) => longues.push(...l.getEntries()));
    observateur.observe({ type: 'longtask', buffered: false });
    const peint = () => new Promise((fin) => requestAnimationFrame(() => setTimeout(fin, 0)));
    const present = () => texte !== null && document.body.textContent?.includes(texte);
    const debut = performance.now();
    document.querySelector('[data-testid="btn-sync-wifi-maintenant"]')?.click();
    await new Promise((fin) => {
      if (texte === null) return setTimeout(fin, 1500);
      const suivi = new MutationObserver(() => {
        if (present()) {
          suivi.disconnect();
          fin();
        }
      });
      suivi.observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await peint();
    const affiche = performance.now() - debut;
    // Work that lands after the change is shown (effects, indicators) still counts as blocking.
    await new Promise((fin) => setTimeout(fin, 500));
    observateur.disconnect();
    const dansFenetre = longues.filter((t) => t.startTime >= debut);
    return {
      affiche,
      bloque: dansFenetre.reduce((s, t) => s + t.duration, 0),
      plusLongue: dansFenetre.reduce((m, t) => Math.max(m, t.duration), 0),
    };
  }, attendu);
}

const mediane = (valeurs) => [...valeurs].sort((a, b) => a - b)[Math.floor(valeurs.length / 2)];
const ms = (v) => `${v.toFixed(0).padStart(5)} ms`;

try {
  const page = await navigateur.newPage({ viewport: { width: 1280, height: 900 } });
  await page.addInitScript(() =>
    window.sessionStorage.setItem('dorven-wifi-secondary-token', 'a'.repeat(64)),
  );
  const debut = Date.now();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.getByTestId('banniere-wifi-secondaire').waitFor({ timeout: 60_000 });
  await page.getByTestId('nav-module5').click();
  await page
    .getByText(/^Dépense numéro /)
    .first()
    .waitFor({ timeout: 60_000 });
  const ouverture = Date.now() - debut;

  const change = [];
  const identique = [];
  for (let essai = 0; essai < essais; essai++) {
    const libelle = `Libellé modifié au rafraîchissement ${essai}`;
    etat.revision += 1;
    // The changed record is the newest, so the default sort (date, newest first) shows it on the first page.
    etat.budget[0] = { ...operation(0, libelle), date_mvt: '30/11/2026', version_enregistrement: essai + 2 };
    publier();
    change.push(await mesurerRafraichissement(page, libelle));
  }
  // Quiet first, so that no work of the last change is counted against the unchanged refreshes.
  await page.waitForTimeout(2000);
  const dejaLues = lectures.length;
  for (let essai = 0; essai < essais; essai++) identique.push(await mesurerRafraichissement(page, null));
  const auRepos = lectures.slice(dejaLues);
  const ligne = (nom, mesures) =>
    console.log(
      `  ${nom.padEnd(34)} affiché ${ms(mediane(mesures.map((m) => m.affiche)))}   tâches longues ${ms(mediane(mesures.map((m) => m.bloque)))} (la plus longue ${ms(mediane(mesures.map((m) => m.plusLongue)))})`,
    );
  console.log(`Rafraîchissement collaborateur (Chromium, liste Budget ouverte, médiane de ${essais}) :`);
  console.log(
    `  snapshot de ${nombre} fiches : ${(Buffer.byteLength(etat.corps) / 1e6).toFixed(1)} Mo ; connexion et liste ouverte en ${ouverture} ms`,
  );
  const repos = auRepos.reduce((t, l) => t + l.octets, 0) / Math.max(1, auRepos.length);
  const statuts = [...new Set(auRepos.map((l) => l.statut))].join(', ');
  console.log(
    `  octets par lecture au repos : ${repos.toFixed(0)} (${auRepos.length} lectures, statut ${statuts}) ; corps gzip d'une lecture changée : ${(etat.gzip.length / 1e3).toFixed(0)} Ko`,
  );
  ligne('une fiche changée (révision +1)', change);
  ligne('rien de changé (même révision)', identique);
  console.log("  (« affiché » ne vaut que pour une fiche changée ; sinon 1,5 s d'attente fixe)");
} finally {
  await navigateur.close();
  await new Promise((fin) => serveur.close(fin));
}
