/* global document, indexedDB, requestAnimationFrame, window */
// Documents benchmark in headless Chromium against the built page (dist/, served by `vite preview`; another
// build with BANC_DOCUMENTS_DIST): the start-up script's size (brotli); for summary states of 500 and 10,000
// records, the time from the click on "Enregistrer PDF" to the file, and the longest main-thread task meanwhile
// (Long Tasks API); the time to open the viewer on 10,000 records and its longest task. Prints medians;
// measures only, asserts nothing.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { chromium } from 'playwright-core';
import { preview } from 'vite';
import { creerProprietaire } from './proprietaire.mjs';

const racine = resolve(import.meta.dirname, '..');
const REPETITIONS = Number(process.env.BANC_DOCUMENTS_REPETITIONS ?? 3);
// Slows the page's main thread this many times once the records are written (Chromium's CPU throttling; the
// PDF worker keeps its speed), to see the main thread's share as a slower or busier machine would.
const FREIN = Number(process.env.BANC_DOCUMENTS_FREIN ?? 1);
const DIST = resolve(process.env.BANC_DOCUMENTS_DIST ?? resolve(racine, 'dist'));
const NOM_BASE = 'dorven_com_dorven_preparation_bac';
const TABLE = 'matieres_programme';
// The start-up script measured just before the documents were added (entry chunk of the page build, brotli at
// its default quality 11, as `brotli -c file | wc -c` gives).
const AVANT_DOCUMENTS = { fichier: 'index-BBvGKr2j.js', octets: 479_420, brotli: 127_797 };

function scriptInitial() {
  const html = readFileSync(resolve(DIST, 'index.html'), 'utf8');
  const chemin = /<script[^>]+src="\.\/([^"]+\.js)"/.exec(html)?.[1];
  if (!chemin) throw new Error('dist/index.html sans script : lancer `npx vite build` d’abord');
  const octets = readFileSync(resolve(DIST, chemin));
  // Quality 11 and a 24-bit window: the brotli command's defaults, so both give the same figure.
  const compresse = brotliCompressSync(octets, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24 },
  });
  return { fichier: chemin.split('/').pop(), octets: octets.length, brotli: compresse.length };
}

function mediane(valeurs) {
  const triees = [...valeurs].sort((a, b) => a - b);
  const milieu = Math.floor(triees.length / 2);
  return triees.length % 2 ? triees[milieu] : (triees[milieu - 1] + triees[milieu]) / 2;
}

/** Writes n programme records straight into the page database, in one transaction, and announces it. */
function remplir(page, n) {
  return page.evaluate(
    ({ n, nomBase, table }) =>
      new Promise((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const db = ouverture.result;
          const transaction = db.transaction(table, 'readwrite');
          const magasin = transaction.objectStore(table);
          for (let i = 0; i < n; i += 1) {
            const horodatage = new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString();
            const attendu = 1000 + ((i * 37) % 20) * 500;
            magasin.put({
              id: crypto.randomUUID(),
              op_uuid: crypto.randomUUID(),
              version_enregistrement: 1,
              cree_le: horodatage,
              modifie_le: horodatage,
              est_exemple: false,
              est_formation: false,
              code_matiere: `MAT-2026-${String(i).padStart(5, '0')}`,
              matiere_serie: ['Mathématiques', 'Physique-Chimie', 'SVT', 'Philosophie'][i % 4],
              serie_bac: 'Terminale D (Sciences Nat.)',
              coefficient: 1 + (i % 7),
              chapitre_cle: `Chapitre ${i % 97} et exercices types`,
              date_cible: `${String((i % 28) + 1).padStart(2, '0')}/05/2027`,
              nb_chapitres: 5 + (i % 10),
              montant_attendu: attendu,
              montant_verse: Math.floor(attendu / 2),
              reste_a_payer: attendu - Math.floor(attendu / 2),
              statut: ['Prioritaire', 'En révision', 'À renforcer', 'Maîtrisé'][i % 4],
              observations: '',
            });
          }
          transaction.oncomplete = () => {
            db.close();
            const canal = new BroadcastChannel('dorven-tables-modifiees');
            canal.postMessage({ base: nomBase, tables: [table] });
            canal.close();
            resoudre();
          };
          transaction.onerror = () => rejeter(transaction.error);
        };
      }),
    { n, nomBase: NOM_BASE, table: TABLE },
  );
}

/** A fresh page with n records, showing the programme register's list. */
async function preparer(navigateur, adresse, n) {
  const contexte = await navigateur.newContext({
    viewport: { width: 1280, height: 900 },
    acceptDownloads: true,
  });
  const page = await contexte.newPage();
  await creerProprietaire(page, adresse);
  await remplir(page, n);
  await page
    .getByRole('navigation', { name: 'Navigation latérale' })
    .getByRole('button', {
      name: 'Matières, programme et chapitres',
    })
    .click();
  await page.locator('table.dorven-table tbody tr[data-ligne]').first().waitFor({ timeout: 60_000 });
  if (FREIN > 1) {
    const cdp = await contexte.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: FREIN });
  }
  return { contexte, page };
}

/**
 * From the click on the viewer's save button to the file handed to the browser, and the longest task of the
 * page's main thread meanwhile (a task of 50 ms or more; 0 when there was none).
 */
async function tempsPdf(page) {
  await observerTaches(page);
  const debut = performance.now();
  const telechargement = page.waitForEvent('download', { timeout: 900_000 });
  await page.getByTestId('apercu-telecharger-pdf').click();
  await (await telechargement).path();
  const duree = performance.now() - debut;
  return { duree, tache: await plusLongueTache(page) };
}

/** Starts recording the main thread's long tasks (50 ms or more). */
function observerTaches(page) {
  return page.evaluate(() => {
    window.__taches = [];
    window.__observateur?.disconnect();
    window.__observateur = new PerformanceObserver((liste) => {
      for (const tache of liste.getEntries()) window.__taches.push(tache.duration);
    });
    window.__observateur.observe({ type: 'longtask' });
  });
}

/** The longest task since `observerTaches`, 0 when none reached 50 ms. */
async function plusLongueTache(page) {
  // The observer reports a task once it has ended: one more frame lets the last one end, and the records
  // still queued for the callback are taken at once.
  const taches = await page.evaluate(
    () =>
      new Promise((resoudre) =>
        requestAnimationFrame(() =>
          setTimeout(() => {
            for (const tache of window.__observateur.takeRecords()) window.__taches.push(tache.duration);
            resoudre(window.__taches);
          }, 0),
        ),
      ),
  );
  return Math.max(0, ...taches);
}

/** From the click on "Aperçu" to the first frame that shows the sheet, measured in the page. */
async function tempsVisionneuse(page) {
  await page.evaluate(() => {
    window.__mesure = new Promise((resoudre) => {
      document.addEventListener(
        'click',
        (evenement) => {
          const debut = evenement.timeStamp;
          const attendre = () => {
            if (!document.querySelector('[data-testid="apercu-feuille-a4"] tbody tr')) {
              requestAnimationFrame(attendre);
              return;
            }
            requestAnimationFrame(() => setTimeout(() => resoudre(performance.now() - debut), 0));
          };
          setTimeout(attendre, 0);
        },
        { capture: true, once: true },
      );
    });
  });
  await observerTaches(page);
  await page.getByTestId('apercu-module1').click();
  const duree = await page.evaluate(() => window.__mesure);
  const tache = await plusLongueTache(page);
  await page.getByTestId('fermer-apercu').click();
  return { duree, tache };
}

const actuel = scriptInitial();
console.log('Script initial de la page (brotli, qualité 11) :');
console.log(
  `  avant les documents : ${AVANT_DOCUMENTS.fichier.padEnd(22)} ${String(AVANT_DOCUMENTS.octets).padStart(8)} octets, ${String(AVANT_DOCUMENTS.brotli).padStart(7)} octets brotli`,
);
console.log(
  `  maintenant          : ${actuel.fichier.padEnd(22)} ${String(actuel.octets).padStart(8)} octets, ${String(actuel.brotli).padStart(7)} octets brotli (${actuel.brotli >= AVANT_DOCUMENTS.brotli ? '+' : ''}${actuel.brotli - AVANT_DOCUMENTS.brotli})`,
);

const serveur = await preview({
  configFile: false,
  root: racine,
  build: { outDir: DIST },
  preview: { host: '127.0.0.1', port: 0, strictPort: false },
  logLevel: 'warn',
});
const adresse = serveur.resolvedUrls?.local[0];
const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  const premiers = [];
  const seconds = [];
  for (let r = 0; r < (process.env.BANC_DOCUMENTS_SANS_500 ? 0 : REPETITIONS); r += 1) {
    const { contexte, page } = await preparer(navigateur, adresse, 500);
    await page.getByTestId('apercu-module1').click();
    await page.getByTestId('apercu-feuille-a4').waitFor();
    premiers.push(await tempsPdf(page));
    seconds.push(await tempsPdf(page));
    await contexte.close();
  }
  const visionneuse = [];
  const { contexte, page } = await preparer(navigateur, adresse, 10_000);
  for (let r = 0; r < REPETITIONS + 2; r += 1) visionneuse.push(await tempsVisionneuse(page));
  // One PDF of 10,000 records: the engine is loaded by the first, the second shows the steady state.
  await page.getByTestId('apercu-module1').click();
  await page.getByTestId('apercu-feuille-a4').waitFor();
  page.on('crash', () => console.log('  (la page a planté pendant le PDF de 10 000 enregistrements)'));
  const premierGrand = await tempsPdf(page);
  const grands = [];
  for (let r = 0; r < REPETITIONS; r += 1) grands.push(await tempsPdf(page));
  await contexte.close();

  const ligne = (libelle, v) =>
    v.length > 0 &&
    console.log(
      `  ${libelle.padEnd(62)}${mediane(v).toFixed(0).padStart(7)} ms   (max ${Math.max(...v).toFixed(0)} ms)`,
    );
  console.log(
    `Documents (Chromium sans affichage, 1280×900${FREIN > 1 ? `, fil principal ralenti ${FREIN} fois` : ''}), médianes sur ${REPETITIONS} à ${REPETITIONS + 2} mesures :`,
  );
  ligne(
    'premier PDF, état de 500 enregistrements (moteur chargé)',
    premiers.map((m) => m.duree),
  );
  ligne(
    '  plus longue tâche du fil principal',
    premiers.map((m) => m.tache),
  );
  ligne(
    'second PDF, même état',
    seconds.map((m) => m.duree),
  );
  ligne(
    '  plus longue tâche du fil principal',
    seconds.map((m) => m.tache),
  );
  ligne('PDF, état de 10 000 enregistrements (moteur chargé)', [premierGrand.duree]);
  ligne('  plus longue tâche du fil principal', [premierGrand.tache]);
  ligne(
    'PDF suivants, même état de 10 000 enregistrements',
    grands.map((m) => m.duree),
  );
  ligne(
    '  plus longue tâche du fil principal',
    grands.map((m) => m.tache),
  );
  ligne(
    'ouvrir la visionneuse sur 10 000 enregistrements',
    visionneuse.map((m) => m.duree),
  );
  ligne(
    '  plus longue tâche du fil principal',
    visionneuse.map((m) => m.tache),
  );
} finally {
  await navigateur.close();
  await new Promise((fin) => serveur.httpServer.close(fin));
}
