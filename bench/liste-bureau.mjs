// List sorts in the desktop window (WebKitGTK with the system's ICU), driven through WebKitWebDriver on the
// automation build under its own Xvfb: with N records in module1, a click on a number column's header and on
// two text columns' headers (subject names with accents, ligatures and digits; distinct codes), each timed in
// the page from the click to the first frame after it, once the list has been shown for a few seconds and
// right after entering it. Prints medians and the text ÷ number ratios; measures only, asserts nothing.
//
//   node bench/liste-bureau.mjs        BANC_LISTE_BUREAU_TAILLE (default 50000), BANC_LISTE_BUREAU_REPETITIONS (7)
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const racine = resolve(import.meta.dirname, '..');
const executable = resolve(racine, 'build/dorven-preparation-bac-automation');
const taille = Number(process.env.BANC_LISTE_BUREAU_TAILLE ?? 50000);
const repetitions = Number(process.env.BANC_LISTE_BUREAU_REPETITIONS ?? 7);

const attendreMs = (ms) => new Promise((fin) => setTimeout(fin, ms));
const mediane = (v) => {
  const t = [...v].sort((a, b) => a - b);
  const m = Math.floor(t.length / 2);
  return t.length % 2 ? t[m] : (t[m - 1] + t[m]) / 2;
};

function portLibre() {
  return new Promise((fin, echec) => {
    const serveur = createServer();
    serveur.once('error', echec);
    serveur.listen(0, '127.0.0.1', () => {
      const { port } = serveur.address();
      serveur.close(() => fin(port));
    });
  });
}

async function requete(base, chemin, methode, corps) {
  const reponse = await fetch(base + chemin, {
    method: methode,
    signal: AbortSignal.timeout(120_000),
    headers: { 'content-type': 'application/json' },
    body: corps === undefined ? undefined : JSON.stringify(corps),
  });
  const { value } = await reponse.json();
  if (!reponse.ok) throw new Error(`${chemin}: ${value.error}: ${value.message}`);
  return value;
}

async function jusqua(condition, delaiMs = 60_000) {
  const limite = Date.now() + delaiMs;
  while (Date.now() < limite) {
    try {
      if (await condition()) return;
    } catch {
      // The page may be between two screens.
    }
    await attendreMs(50);
  }
  throw new Error('Délai dépassé');
}

const ECRIRE = `
  const [n, fin] = arguments;
  const noms = ['Mathématiques', 'Physique-Chimie', 'SVT', 'Philosophie', 'Français', 'Histoire-Géographie',
    'Œuvres', 'éthique', 'Économie', 'Sciences économiques et sociales'];
  const ouverture = indexedDB.open('dorven_com_dorven_preparation_bac');
  ouverture.onerror = () => fin(false);
  ouverture.onsuccess = () => {
    const transaction = ouverture.result.transaction('matieres_programme', 'readwrite');
    const magasin = transaction.objectStore('matieres_programme');
    for (let i = 0; i < n; i += 1) {
      const horodatage = new Date(Date.UTC(2026, 0, 1) + i * 60000).toISOString();
      magasin.put({
        id: crypto.randomUUID(), op_uuid: crypto.randomUUID(), version_enregistrement: 1,
        cree_le: horodatage, modifie_le: horodatage, est_exemple: false, est_formation: false,
        code_matiere: 'MAT-2026-' + String(i).padStart(5, '0'),
        matiere_serie: noms[i % noms.length] + ' ' + ((i * 7919) % 1000),
        serie_bac: 'Terminale D (Sciences Nat.)', coefficient: 1 + (i % 7), chapitre_cle: 'Chapitre ' + (i % 97),
        date_cible: String((i % 28) + 1).padStart(2, '0') + '/05/2027', nb_chapitres: 6,
        montant_attendu: 1000, montant_verse: 500, reste_a_payer: 500, statut: 'En révision', observations: '',
      });
    }
    transaction.onerror = () => fin(false);
    transaction.oncomplete = () => {
      ouverture.result.close();
      const canal = new BroadcastChannel('dorven-tables-modifiees');
      canal.postMessage({ base: 'dorven_com_dorven_preparation_bac', tables: ['matieres_programme'] });
      canal.close();
      fin(true);
    };
  };`;

// From the click on a header to the first frame after the list changed.
const TRIER = `
  const [libelle, fin] = arguments;
  const bouton = [...document.querySelectorAll('table.dorven-table-liste th button')]
    .find((b) => b.textContent.trim().startsWith(libelle));
  const premiere = () => document.querySelector('table.dorven-table-liste tbody tr[data-ligne]')?.textContent;
  const avant = premiere();
  const debut = performance.now();
  bouton.click();
  const attendre = () => {
    if (premiere() === avant) return requestAnimationFrame(attendre);
    requestAnimationFrame(() => setTimeout(() => fin(performance.now() - debut), 0));
  };
  setTimeout(attendre, 0);`;

const SAISIR = `
  const [selecteur, valeur] = arguments;
  const champ = document.querySelector(selecteur);
  Object.getOwnPropertyDescriptor(Object.getPrototypeOf(champ), 'value').set.call(champ, valeur);
  champ.dispatchEvent(new Event('input', { bubbles: true }));`;

const maison = mkdtempSync(join(tmpdir(), 'dorven-banc-liste-bureau-'));
const affichage = `:${90 + Math.floor(Math.random() * 9)}`;
const xvfb = spawn('Xvfb', [affichage, '-screen', '0', '1400x1000x24'], { stdio: 'ignore' });
await attendreMs(500);
const port = await portLibre();
const environnement = { ...process.env, HOME: maison, DISPLAY: affichage };
for (const v of ['XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_CONFIG_HOME', 'WAYLAND_DISPLAY'])
  delete environnement[v];
const pilote = spawn('WebKitWebDriver', [`--port=${port}`], { env: environnement, stdio: 'ignore' });
const base = `http://127.0.0.1:${port}`;
try {
  await jusqua(async () => (await fetch(`${base}/status`)).ok);
  const { sessionId } = await requete(base, '/session', 'POST', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: executable, args: [] } } },
  });
  const s = `/session/${sessionId}`;
  const executer = (script, ...args) => requete(base, `${s}/execute/sync`, 'POST', { script, args });
  const executerAsync = (script, ...args) => requete(base, `${s}/execute/async`, 'POST', { script, args });
  await requete(base, `${s}/timeouts`, 'POST', { script: 120_000 });
  const present = (selecteur) =>
    jusqua(() => executer('return !!document.querySelector(arguments[0]);', selecteur));
  const cliquer = async (selecteur) => {
    await present(selecteur);
    await executer('document.querySelector(arguments[0]).click();', selecteur);
  };

  await present('[data-testid="ecran-initialisation"]');
  await executer(SAISIR, '[data-testid="champ-identifiant"]', 'Awa');
  await executer(SAISIR, '[data-testid="champ-pin"]', '123456');
  await cliquer('[data-testid="bouton-creer-proprietaire"]');
  await present('[data-testid="accueil-module1"]');
  if ((await executerAsync(ECRIRE, taille)) !== true) throw new Error('Écriture impossible');

  const colonnes = [
    ['tri numérique (Coefficient)', 'Coefficient'],
    ['tri des noms de matières', 'Matière Terminale'],
    ['tri des codes (tous distincts)', 'Code matière'],
  ];
  const mesures = { prepare: new Map(), aussitot: new Map() };
  for (const [nom] of colonnes) for (const m of Object.values(mesures)) m.set(nom, []);
  for (let r = 0; r < repetitions; r += 1) {
    for (const [cas, pause] of [
      ['aussitot', 0],
      ['prepare', 3000],
    ]) {
      // Out to the journal and back in: a new list, ranked afresh.
      await cliquer('[data-testid="nav-journal"]');
      await present('[data-testid="ecran-journal"]');
      await cliquer('[data-testid="nav-module1"]');
      await jusqua(() =>
        executer("return !!document.querySelector('table.dorven-table-liste tbody tr[data-ligne]');"),
      );
      await attendreMs(pause);
      for (const [nom, libelle] of colonnes) mesures[cas].get(nom).push(await executerAsync(TRIER, libelle));
    }
  }
  console.log(
    `Tris dans la fenêtre de bureau (WebKitGTK), ${taille} enregistrements, médianes sur ${repetitions} :`,
  );
  for (const [cas, titre] of [
    ['prepare', 'liste affichée depuis 3 s'],
    ['aussitot', 'aussitôt entré dans le module'],
  ]) {
    console.log(`  ${titre} :`);
    const nombre = mediane(mesures[cas].get(colonnes[0][0]));
    for (const [nom] of colonnes) {
      const m = mediane(mesures[cas].get(nom));
      console.log(
        `    ${nom.padEnd(34)}${m.toFixed(1).padStart(8)} ms   ${(m / nombre).toFixed(2)} × le tri numérique`,
      );
    }
  }
  await requete(base, s, 'DELETE');
} finally {
  pilote.kill('SIGTERM');
  xvfb.kill('SIGTERM');
  rmSync(maison, { recursive: true, force: true });
}
