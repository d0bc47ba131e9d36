// Idle sharing in the real desktop application: 10,000 records, LAN sharing on, nobody connected. Reads the
// CPU time of the host process and of its web process from /proc over the idle period. Measures only.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const EXECUTABLE = resolve(import.meta.dirname, '../build/dorven-preparation-bac-automation');
const PORT_PILOTE = Number(process.env.BANC_PORT_PILOTE ?? 4444);

async function requete(url, methode, corps) {
  const reponse = await fetch(url, {
    method: methode,
    headers: { 'Content-Type': 'application/json' },
    body: corps === undefined ? undefined : JSON.stringify(corps),
  });
  return (await reponse.json()).value;
}

async function attendre(condition, delaiMs = 15_000) {
  const fin = Date.now() + delaiMs;
  for (;;) {
    try {
      const v = await condition();
      if (v) return v;
    } catch {
      // Not ready yet.
    }
    if (Date.now() > fin) throw new Error('délai dépassé');
    await new Promise((r) => setTimeout(r, 50));
  }
}

const nombre = Number(process.env.BANC_EQUIPE_NOMBRE ?? 10000);
const repos = Number(process.env.BANC_EQUIPE_REPOS_S ?? 60);
const TIC = 100;

function tempsCpu(pid) {
  const champs = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(champs[11]) + Number(champs[12])) / TIC;
}

function enfants(pid) {
  try {
    return execFileSync('pgrep', ['-P', String(pid)])
      .toString()
      .trim()
      .split('\n')
      .filter(Boolean)
      .map(Number);
  } catch {
    return [];
  }
}

const REMPLIR = `
  const [n, fin] = arguments;
  const ouverture = indexedDB.open('dorven_com_dorven_preparation_bac');
  ouverture.onsuccess = () => {
    const t = ouverture.result.transaction('budget_bac', 'readwrite');
    const magasin = t.objectStore('budget_bac');
    for (let i = 0; i < n; i++) {
      magasin.put({ id: 'banc-' + String(i).padStart(6, '0'), op_uuid: 'op-' + i, version_enregistrement: 1,
        cree_le: '2026-12-01T08:00:00.000Z', modifie_le: '2026-12-01T08:00:00.000Z', est_formation: false,
        libelle: 'Dépense de préparation numéro ' + i, montant: 1500 + i, notes: 'Justificatif conservé.' });
    }
    t.oncomplete = () => { ouverture.result.close(); fin('ok'); };
    t.onerror = () => fin('erreur');
  };`;

const personnel = mkdtempSync(join(tmpdir(), 'dorven-banc-equipe-'));
const environnement = { ...process.env, HOME: personnel };
for (const v of ['XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_CONFIG_HOME']) delete environnement[v];
const pilote = spawn('WebKitWebDriver', [`--port=${PORT_PILOTE}`], { env: environnement, stdio: 'ignore' });
const base = `http://127.0.0.1:${PORT_PILOTE}`;
await attendre(async () => (await fetch(`${base}/status`)).ok);
const { sessionId } = await requete(`${base}/session`, 'POST', {
  capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: EXECUTABLE, args: [] } } },
});
const session = {
  executer: (script, ...args) =>
    requete(`${base}/session/${sessionId}/execute/sync`, 'POST', { script, args }),
  executerAsync: (script, ...args) =>
    requete(`${base}/session/${sessionId}/execute/async`, 'POST', { script, args }),
  redimensionner: (width, height) =>
    requete(`${base}/session/${sessionId}/window/rect`, 'POST', { width, height }),
  fermer: () => requete(`${base}/session/${sessionId}`, 'DELETE'),
};
try {
  const js = (corps) => session.executer(`return (function(){ ${corps} })();`);
  const el = (id) => `document.querySelector('[data-testid="${id}"]')`;
  const saisir = (id, v) =>
    js(`const e = ${el(id)}; Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(e, '${v}');
        e.dispatchEvent(new Event('input', { bubbles: true })); return true;`);
  await session.redimensionner(1280, 900);
  await attendre(() => js(`return !!${el('ecran-initialisation')};`));
  await saisir('champ-identifiant', 'Awa');
  await saisir('champ-pin', '123456');
  await js(`${el('bouton-creer-proprietaire')}.click(); return true;`);
  await attendre(() => js(`return !!${el('nav-equipe')};`), 60_000);
  await session.executerAsync(REMPLIR, nombre);
  await js(`${el('nav-equipe')}.click(); return true;`);
  await attendre(() => js(`return !!${el('btn-toggle-wifi')};`));
  await js(`${el('btn-toggle-wifi')}.click(); return true;`);
  await attendre(
    () => js(`return (${el('badge-serveur-wifi')}?.textContent ?? '').startsWith('Actif');`),
    30_000,
  );

  const hote = Number(
    execFileSync('pgrep', ['-n', '-P', String(pilote.pid)])
      .toString()
      .trim(),
  );
  const processus = [hote, ...enfants(hote)];
  // Let the start-up publication and the first pulls settle.
  await new Promise((fin) => setTimeout(fin, 5000));
  const avant = processus.map(tempsCpu);
  await new Promise((fin) => setTimeout(fin, repos * 1000));
  const apres = processus.map(tempsCpu);
  console.log(`Partage Wi-Fi au repos (application de bureau), ${nombre} fiches, ${repos} s :`);
  processus.forEach((pid, i) => {
    const nom = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
    const pourcent = ((apres[i] - avant[i]) / repos) * 100;
    console.log(`  ${nom.padEnd(28)} CPU ${pourcent.toFixed(2).padStart(6)} %`);
  });
} finally {
  await session.fermer().catch(() => undefined);
  pilote.kill('SIGTERM');
  rmSync(personnel, { recursive: true, force: true });
}
