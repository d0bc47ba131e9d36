// Start-up benchmark of the desktop application under X (run it through xvfb-run): the time from
// launching the executable to the page's first render, and the peak memory of the whole
// application (user-interface, web and network processes, summed as PSS from
// /proc/PID/smaps_rollup). Prints the median and the spread over several runs; asserts nothing.
// It launches the automation build through WebKitWebDriver, which marks the first render for it
// (window.__DORVEN_PREMIER_RENDU__); the delivered build runs the same code without the hooks.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const racine = resolve(import.meta.dirname, '..');
const executable = resolve(racine, 'build/dorven-preparation-bac-automation');
const lancements = Number(process.env.BANC_DEMARRAGE_LANCEMENTS ?? 8);
const dureeMesureMemoireMs = 3000;

if (!existsSync(executable)) throw new Error(`${executable} absent : lancez d'abord make build`);
if (!process.env.DISPLAY) throw new Error('DISPLAY absent : lancez ce banc sous xvfb-run');

const attendre = (ms) => new Promise((fin) => setTimeout(fin, ms));

async function portLibre() {
  return new Promise((fin) => {
    const serveur = createServer().listen(0, '127.0.0.1', () => {
      const { port } = serveur.address();
      serveur.close(() => fin(port));
    });
  });
}

async function requete(url, method, corps) {
  const reponse = await fetch(url, {
    method,
    headers: { 'content-type': 'application/json' },
    body: corps === undefined ? undefined : JSON.stringify(corps),
  });
  const { value } = await reponse.json();
  if (!reponse.ok) throw new Error(`${method} ${url}: ${value.error}: ${value.message}`);
  return value;
}

// Direct children of a process, from /proc/*/stat (field 4 is the parent).
function enfants(pid) {
  const trouves = [];
  for (const nom of readdirSync('/proc')) {
    if (!/^\d+$/.test(nom)) continue;
    try {
      const stat = readFileSync(`/proc/${nom}/stat`, 'utf8');
      const champs = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(champs[1]) === pid) trouves.push(Number(nom));
    } catch {
      // The process ended while the list was read.
    }
  }
  return trouves;
}

function descendants(pid) {
  const tous = [];
  for (const enfant of enfants(pid)) tous.push(enfant, ...descendants(enfant));
  return tous;
}

function pssKo(pid) {
  try {
    const ligne = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
    return ligne ? Number(ligne[1]) : 0;
  } catch {
    return 0;
  }
}

function mediane(valeurs) {
  const triees = [...valeurs].sort((a, b) => a - b);
  const milieu = Math.floor(triees.length / 2);
  return triees.length % 2 ? triees[milieu] : (triees[milieu - 1] + triees[milieu]) / 2;
}

function resume(nom, valeurs, unite) {
  const triees = [...valeurs].sort((a, b) => a - b);
  const format = (v) => v.toFixed(unite === 'ms' ? 0 : 1);
  console.log(
    `${nom}: médiane ${format(mediane(valeurs))} ${unite}, ` +
      `min ${format(triees[0])}, max ${format(triees.at(-1))} (${valeurs.length} lancements)`,
  );
}

const dossierPersonnel = mkdtempSync(join(tmpdir(), 'dorven-banc-demarrage-'));
const port = await portLibre();
const environnement = { ...process.env, HOME: dossierPersonnel };
for (const variable of ['XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_CONFIG_HOME']) delete environnement[variable];
const pilote = spawn('WebKitWebDriver', [`--port=${port}`], { env: environnement, stdio: 'ignore' });
const base = `http://127.0.0.1:${port}`;

async function unLancement() {
  const debut = Date.now();
  const { sessionId } = await requete(`${base}/session`, 'POST', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: executable, args: [] } } },
  });
  const executer = (script) =>
    requete(`${base}/session/${sessionId}/execute/sync`, 'POST', { script, args: [] });

  // The page's clock cannot be compared with this one directly, so each mark is read as "so long
  // before now" and placed on this clock at the middle of the poll that read it (a few ms at most).
  let marques = null;
  while (marques === null) {
    const avant = Date.now();
    const lues = await executer(`
      if (window.__DORVEN_PREMIER_RENDU__ === undefined) return null;
      const navigation = performance.getEntriesByType('navigation')[0];
      const maintenant = performance.now();
      return { rendu: maintenant - window.__DORVEN_PREMIER_RENDU__,
               pret: maintenant - navigation.domContentLoadedEventEnd };`).catch(() => null);
    const milieu = (avant + Date.now()) / 2;
    if (lues) marques = { rendu: milieu - lues.rendu, pret: milieu - lues.pret };
    else await attendre(20);
  }

  const processus = descendants(pilote.pid);
  let pic = 0;
  const finMesure = Date.now() + dureeMesureMemoireMs;
  while (Date.now() < finMesure) {
    pic = Math.max(
      pic,
      processus.reduce((somme, pid) => somme + pssKo(pid), 0),
    );
    await attendre(100);
  }
  await requete(`${base}/session/${sessionId}`, 'DELETE');
  while (descendants(pilote.pid).length > 0) await attendre(20);
  return { demarrageMs: marques.rendu - debut, documentPretMs: marques.pret - debut, picMo: pic / 1024 };
}

try {
  while (
    !(await fetch(`${base}/status`)
      .then((r) => r.ok)
      .catch(() => false))
  )
    await attendre(50);
  await unLancement(); // warms the file cache and creates the storage folders
  const mesures = [];
  for (let i = 0; i < lancements; i += 1) mesures.push(await unLancement());
  resume(
    'démarrage jusqu’à DOMContentLoaded',
    mesures.map((m) => m.documentPretMs),
    'ms',
  );
  resume(
    'démarrage jusqu’au premier rendu',
    mesures.map((m) => m.demarrageMs),
    'ms',
  );
  resume(
    'mémoire de pointe (PSS, tous processus)',
    mesures.map((m) => m.picMo),
    'Mo',
  );
} finally {
  pilote.kill('SIGTERM');
  rmSync(dossierPersonnel, { recursive: true, force: true });
}
