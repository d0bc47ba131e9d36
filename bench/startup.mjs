// Start-up benchmark of the desktop application, measured without any driver in the timed runs. It starts its
// own Xvfb whose screen is a memory-mapped file (-fbdir), launches the program with a fresh HOME, and reads the
// screen every few milliseconds until it matches the screen's settled image, taken once beforehand: the time
// from launch to that match is when the user sees the final first screen, type faces and images included.
// Runs interleave the delivered executable (owner set-up screen on an empty HOME, lock screen on a HOME holding
// an account) with a bare WebKitGTK window loading a tiny page, and the ratios of the medians are printed. A
// fourth launch, the runtime floor, is the same bare window whose two lines React draws once Dexie has read a
// table: what the page's libraries cost before any of the application's own code.
// Memory is the PSS of the program and its children (user-interface, web and network processes) from
// /proc/PID/smaps_rollup, at the lock screen and, through WebDriver on the automation build, after opening a
// module with the examples; both as ratios to the bare window. Asserts nothing.
import { execFileSync, spawn } from 'node:child_process';
import {
  closeSync,
  cpSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  openSync,
  readFileSync,
  readSync,
  readdirSync,
  rmSync,
  statSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { build } from 'vite';

const racine = resolve(import.meta.dirname, '..');
const executable = resolve(racine, process.env.BANC_EXECUTABLE ?? 'build/dorven-preparation-bac');
const automatisation = resolve(
  racine,
  process.env.BANC_EXECUTABLE_AUTOMATISATION ?? 'build/dorven-preparation-bac-automation',
);
const lancements = Math.max(7, Number(process.env.BANC_DEMARRAGE_LANCEMENTS ?? 7));
const [largeur, hauteur] = [1200, 800];
// Pixels (one in four, on a two-pixel grid) allowed to differ from the settled image: a blinking caret.
const TOLERANCE_PIXELS = 150;
const DELAI_STABLE_MS = 6000;
const DELAI_MAX_MS = 20000;

for (const chemin of [executable, automatisation])
  if (!existsSync(chemin)) throw new Error(`${chemin} absent : lancez d'abord make build`);

const attendre = (ms) => new Promise((fin) => setTimeout(fin, ms));
const dossierTravail = mkdtempSync(join(tmpdir(), 'dorven-banc-demarrage-'));

function construireFenetreNue() {
  const source = resolve(racine, 'bench/fenetre-nue/fenetre-nue.cpp');
  // Built with the application's own renderer probe and choice, so both draw the same way.
  const sources = [source, 'host/platform/gl_renderer.cpp', 'host/platform/rendering_choice.cpp'].map((f) =>
    resolve(racine, f),
  );
  const sortie = resolve(racine, 'build/bench/fenetre-nue');
  if (existsSync(sortie) && sources.every((f) => statSync(sortie).mtimeMs > statSync(f).mtimeMs))
    return sortie;
  mkdirSync(resolve(racine, 'build/bench'), { recursive: true });
  const drapeaux = execFileSync('pkg-config', ['--cflags', '--libs', 'gtk+-3.0', 'webkit2gtk-4.1', 'egl'], {
    encoding: 'utf8',
  })
    .trim()
    .split(/\s+/);
  execFileSync('c++', [
    '-std=c++20',
    '-O2',
    `-I${resolve(racine, 'host')}`,
    '-o',
    sortie,
    ...sources,
    ...drapeaux,
  ]);
  return sortie;
}

// The floor page, built by Vite like the application's page, with its script inlined so that it loads as
// the bare window's page does, from one document.
async function construirePlancher() {
  const sortie = resolve(racine, 'build/bench/plancher');
  await build({
    root: resolve(racine, 'bench/fenetre-nue/plancher'),
    configFile: false,
    logLevel: 'warn',
    build: { outDir: sortie, emptyOutDir: true, modulePreload: false },
  });
  const script = readdirSync(join(sortie, 'assets')).find((f) => f.endsWith('.js'));
  const code = readFileSync(join(sortie, 'assets', script), 'utf8').replaceAll('</script', '<\\/script');
  const page = join(sortie, 'plancher.html');
  writeFileSync(
    page,
    readFileSync(join(sortie, 'index.html'), 'utf8').replace(
      /<script type="module"[^>]*><\/script>/,
      () => `<script type="module">${code}</script>`,
    ),
  );
  return page;
}

function affichageLibre() {
  for (let n = 140; n < 240; n += 1) if (!existsSync(`/tmp/.X${n}-lock`)) return n;
  throw new Error('aucun numéro d’affichage libre');
}

async function demarrerXvfb() {
  const numero = affichageLibre();
  const dossier = join(dossierTravail, 'ecran');
  mkdirSync(dossier);
  const xvfb = spawn(
    'Xvfb',
    [`:${numero}`, '-screen', '0', '1400x1000x24', '-fbdir', dossier, '-nolisten', 'tcp'],
    {
      stdio: 'ignore',
    },
  );
  const fichier = join(dossier, 'Xvfb_screen0');
  while (!existsSync(fichier)) await attendre(20);
  await attendre(200);
  return { xvfb, affichage: `:${numero}`, fichier };
}

// The screen file is an XWD dump: a big-endian header, a colour map, then the pixels, 32 bits each.
function ouvrirEcran(fichier) {
  const fd = openSync(fichier, 'r');
  const entete = Buffer.alloc(100);
  readSync(fd, entete, 0, 100, 0);
  const champ = (i) => entete.readUInt32BE(i * 4);
  const debut = champ(0) + champ(19) * 12;
  const parLigne = champ(12) / 4;
  // Read straight into 32-bit words and sampled on a two-pixel grid, so a read steals little of the CPU the
  // programs being timed need.
  const ecran = new Uint32Array(parLigne * hauteur);
  const lire = () => {
    readSync(fd, ecran, 0, ecran.byteLength, debut);
    const image = new Uint32Array((largeur / 2) * (hauteur / 2));
    let k = 0;
    for (let y = 0; y < hauteur; y += 2) {
      const ligne = y * parLigne;
      for (let x = 0; x < largeur; x += 2) image[k++] = ecran[ligne + x] & 0xffffff;
    }
    return image;
  };
  return { lire, fermer: () => closeSync(fd) };
}

// Pixels that differ by more than anti-aliasing does: the same screen drawn twice may blend glyph edges
// slightly differently, while a missing text, image or card changes pixels by far more.
const ECART_CANAL = 64;

function differences(a, b, limite) {
  let n = 0;
  for (let i = 0; i < a.length; i += 1) {
    const x = a[i];
    const y = b[i];
    if (x === y) continue;
    const ecart = Math.max(
      Math.abs((x >> 16) - (y >> 16)),
      Math.abs(((x >> 8) & 255) - ((y >> 8) & 255)),
      Math.abs((x & 255) - (y & 255)),
    );
    if (ecart > ECART_CANAL && ++n > limite) return n;
  }
  return n;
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

const descendants = (pid) => enfants(pid).flatMap((e) => [e, ...descendants(e)]);

// The process running `programme` with HOME set to `personnel`.
function processusDe(programme, personnel) {
  for (const nom of readdirSync('/proc')) {
    if (!/^\d+$/.test(nom)) continue;
    try {
      if (!readFileSync(`/proc/${nom}/cmdline`, 'utf8').startsWith(`${programme}\0`)) continue;
      if (readFileSync(`/proc/${nom}/environ`, 'utf8').split('\0').includes(`HOME=${personnel}`))
        return Number(nom);
    } catch {
      // Ended meanwhile, or not ours to read.
    }
  }
  return undefined;
}

// PSS by process: the program itself under "interface", its children under their names (web, network).
function pssParProcessus(pid) {
  const parts = {};
  for (const p of [pid, ...descendants(pid)]) {
    try {
      const ligne = readFileSync(`/proc/${p}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
      const nom = p === pid ? 'interface' : readFileSync(`/proc/${p}/comm`, 'utf8').trim();
      parts[nom] = (parts[nom] ?? 0) + (ligne ? Number(ligne[1]) : 0) / 1024;
    } catch {
      // Gone meanwhile.
    }
  }
  return parts;
}

const pssMo = (pid) => Object.values(pssParProcessus(pid)).reduce((a, b) => a + b, 0);

function mediane(valeurs) {
  const triees = [...valeurs].sort((a, b) => a - b);
  const milieu = Math.floor(triees.length / 2);
  return triees.length % 2 ? triees[milieu] : (triees[milieu - 1] + triees[milieu]) / 2;
}

function environnement(affichage, personnel) {
  const env = { ...process.env, DISPLAY: affichage, HOME: personnel };
  for (const v of ['XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_CONFIG_HOME', 'WAYLAND_DISPLAY']) delete env[v];
  return env;
}

async function arreter(enfant) {
  if (enfant.exitCode !== null) return;
  const fin = new Promise((ok) => enfant.once('exit', ok));
  process.kill(-enfant.pid, 'SIGTERM');
  await fin;
}

function nouveauPersonnel(modele) {
  const personnel = mkdtempSync(join(dossierTravail, 'home-'));
  if (modele) cpSync(modele, personnel, { recursive: true });
  return personnel;
}

// One launch: the time until the screen matches `reference` (or the settled image itself when there is none
// yet), and the memory one second after.
async function lancer(ecran, affichage, { programme, arguments: args = [], modele }, reference) {
  const personnel = nouveauPersonnel(modele);
  const debut = performance.now();
  const enfant = spawn(programme, args, {
    env: environnement(affichage, personnel),
    stdio: 'ignore',
    detached: true,
  });
  try {
    if (!reference) {
      // Settled: two reads far enough apart to see a late image or face arrive give the same screen.
      await attendre(DELAI_STABLE_MS);
      let image = ecran.lire();
      for (;;) {
        await attendre(2000);
        const suivante = ecran.lire();
        if (differences(suivante, image, TOLERANCE_PIXELS) <= TOLERANCE_PIXELS) return { image: suivante };
        image = suivante;
      }
    }
    let ms = null;
    let ecart = Infinity;
    while (ms === null && performance.now() - debut < DELAI_MAX_MS) {
      const image = ecran.lire();
      const lu = performance.now();
      ecart = differences(image, reference, image.length);
      if (ecart <= TOLERANCE_PIXELS) ms = lu - debut;
      else await attendre(8);
    }
    if (ms === null) throw new Error(`${programme} : écran final jamais atteint (${ecart} pixels diffèrent)`);
    await attendre(1000);
    const parts = pssParProcessus(enfant.pid);
    return { ms, memoireMo: Object.values(parts).reduce((a, b) => a + b, 0), parts };
  } finally {
    await arreter(enfant);
    rmSync(personnel, { recursive: true, force: true });
  }
}

async function portLibre() {
  return new Promise((fin) => {
    const serveur = createServer().listen(0, '127.0.0.1', () => {
      const { port } = serveur.address();
      serveur.close(() => fin(port));
    });
  });
}

// The automation build driven through WebDriver, only to prepare a HOME and to reach a module: nothing timed.
async function avecPilote(affichage, personnel, parcours) {
  const port = await portLibre();
  const pilote = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: environnement(affichage, personnel),
    stdio: 'ignore',
    detached: true,
  });
  const base = `http://127.0.0.1:${port}`;
  const requete = async (url, method, corps) => {
    const reponse = await fetch(url, {
      method,
      headers: { 'content-type': 'application/json' },
      body: corps === undefined ? undefined : JSON.stringify(corps),
    });
    const { value } = await reponse.json();
    if (!reponse.ok) throw new Error(`${method} ${url}: ${value.error}: ${value.message}`);
    return value;
  };
  try {
    while (
      !(await fetch(`${base}/status`).then(
        (r) => r.ok,
        () => false,
      ))
    )
      await attendre(50);
    const { sessionId } = await requete(`${base}/session`, 'POST', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: automatisation, args: [] } } },
    });
    const executer = (script, ...args) =>
      requete(`${base}/session/${sessionId}/execute/sync`, 'POST', { script, args });
    const jusqua = async (script, ...args) => {
      for (let i = 0; i < 600; i += 1) {
        if (await executer(script, ...args).catch(() => false)) return;
        await attendre(50);
      }
      throw new Error(`jamais vrai : ${script}`);
    };
    const present = (selecteur) => jusqua('return !!document.querySelector(arguments[0]);', selecteur);
    const cliquer = (selecteur, texte) =>
      jusqua(
        `const [s, t] = arguments; const e = [...document.querySelectorAll(s)]
           .find((x) => !t || x.textContent.trim() === t); if (!e) return false; e.click(); return true;`,
        selecteur,
        texte ?? null,
      );
    const saisir = (selecteur, valeur) =>
      executer(
        `const [s, v] = arguments; const c = document.querySelector(s);
         Object.getOwnPropertyDescriptor(Object.getPrototypeOf(c), 'value').set.call(c, v);
         c.dispatchEvent(new Event('input', { bubbles: true }));`,
        selecteur,
        valeur,
      );
    const resultat = await parcours({ present, cliquer, saisir, jusqua, pilote });
    await requete(`${base}/session/${sessionId}`, 'DELETE');
    return resultat;
  } finally {
    const fin = new Promise((ok) => pilote.once('exit', ok));
    process.kill(-pilote.pid, 'SIGTERM');
    await fin;
  }
}

async function creerProprietaire({ present, cliquer, saisir }) {
  await present('[data-testid="ecran-initialisation"]');
  await saisir('[data-testid="champ-identifiant"]', 'Awa');
  await saisir('[data-testid="champ-pin"]', '123456');
  await cliquer('[data-testid="bouton-creer-proprietaire"]');
  await cliquer('button', 'Charger des exemples (5 modules)');
}

const { xvfb, affichage, fichier } = await demarrerXvfb();
const ecran = ouvrirEcran(fichier);
try {
  const nue = construireFenetreNue();
  const plancher = await construirePlancher();
  const modeleVerrouille = join(dossierTravail, 'modele-verrouille');
  mkdirSync(modeleVerrouille);
  await avecPilote(affichage, modeleVerrouille, async (outils) => {
    await creerProprietaire(outils);
    await attendre(1500);
  });

  const scenarios = [
    { nom: 'fenêtre nue', programme: nue, modele: null },
    { nom: 'plancher React + Dexie', programme: nue, arguments: [plancher], modele: null },
    { nom: 'initialisation', programme: executable, modele: null },
    { nom: 'verrouillage', programme: executable, modele: modeleVerrouille },
  ];
  for (const s of scenarios) {
    await lancer(ecran, affichage, s, null); // warms the file cache
    s.reference = (await lancer(ecran, affichage, s, null)).image;
    s.mesures = [];
  }
  for (let i = 0; i < lancements; i += 1) {
    for (let j = 0; j < scenarios.length; j += 1) {
      const s = scenarios[(i + j) % scenarios.length];
      s.mesures.push(await lancer(ecran, affichage, s, s.reference));
    }
  }

  const [reference, plancherMesure, initialisation, verrouillage] = scenarios;
  const temps = (s) => mediane(s.mesures.map((m) => m.ms));
  const memoire = (s) => mediane(s.mesures.map((m) => m.memoireMo));
  for (const s of scenarios) {
    const valeurs = s.mesures.map((m) => m.ms.toFixed(0)).join(' ');
    console.log(
      `${s.nom} : écran final en ${temps(s).toFixed(0)} ms (médiane de ${lancements} ; ${valeurs})`,
    );
  }
  // Against the bare window, and against the runtime floor (the part the application's own code adds).
  const rapports = (valeur, mesure) =>
    `${(valeur(mesure) / valeur(reference)).toFixed(2)}× la fenêtre nue, ` +
    `${(valeur(mesure) / valeur(plancherMesure)).toFixed(2)}× le plancher React + Dexie`;
  console.log(
    `rapport plancher React + Dexie / fenêtre nue : ${(temps(plancherMesure) / temps(reference)).toFixed(2)}×`,
  );
  console.log(`écran d’initialisation : ${rapports(temps, initialisation)}`);
  console.log(`écran de verrouillage : ${rapports(temps, verrouillage)}`);

  // Each pass opens a module on a fresh HOME; the median of as many passes as timed launches.
  const memoiresModule = [];
  for (let i = 0; i < lancements; i += 1) {
    const personnelModule = join(dossierTravail, `module-${i}`);
    mkdirSync(personnelModule);
    memoiresModule.push(
      await avecPilote(affichage, personnelModule, async (outils) => {
        await creerProprietaire(outils);
        await outils.jusqua(
          "return document.querySelector('[data-testid=\"kpi-total\"]')?.textContent === '15';",
        );
        await outils.cliquer('[data-testid="accueil-module1"]');
        await outils.present('[data-testid="ecran-module-module1"]');
        await attendre(2000);
        // Found by its executable and the HOME only this pass uses: searching the driver's descendants
        // found nothing and printed NaN.
        const application = processusDe(automatisation, personnelModule);
        if (application === undefined) throw new Error('processus de l’application introuvable');
        return pssMo(application);
      }),
    );
    rmSync(personnelModule, { recursive: true, force: true });
  }
  const memoireModule = mediane(memoiresModule);
  // Where the difference lies: the median of each process's share, bare window beside the lock screen.
  const noms = [
    ...new Set([reference, verrouillage].flatMap((s) => s.mesures.flatMap((m) => Object.keys(m.parts)))),
  ];
  for (const nom of noms) {
    const part = (s) => mediane(s.mesures.map((m) => m.parts[nom] ?? 0));
    console.log(
      `  PSS ${nom} : fenêtre nue ${part(reference).toFixed(0)} Mo, plancher ${part(plancherMesure).toFixed(0)} Mo, écran de verrouillage ${part(verrouillage).toFixed(0)} Mo`,
    );
  }
  const nueMo = memoire(reference);
  const plancherMo = memoire(plancherMesure);
  console.log(`mémoire (PSS, trois processus) de la fenêtre nue : ${nueMo.toFixed(0)} Mo`);
  console.log(
    `mémoire du plancher React + Dexie : ${plancherMo.toFixed(0)} Mo, ${(plancherMo / nueMo).toFixed(2)}× la fenêtre nue`,
  );
  console.log(
    `mémoire à l’écran de verrouillage : ${memoire(verrouillage).toFixed(0)} Mo, ${rapports(memoire, verrouillage)}`,
  );
  console.log(
    `mémoire après l’ouverture d’un module avec les exemples : ${memoireModule.toFixed(0)} Mo (médiane de ${lancements}), ${(memoireModule / nueMo).toFixed(2)}× la fenêtre nue, ${(memoireModule / plancherMo).toFixed(2)}× le plancher`,
  );
} finally {
  ecran.fermer();
  xvfb.kill('SIGTERM');
  rmSync(dossierTravail, { recursive: true, force: true });
}
