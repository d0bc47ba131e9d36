/* global window */
// Owner-side sharing benchmark in Chromium against real IndexedDB: snapshot build and publication at 10,000
// records, the page's main-thread busy share while sharing sits idle, and applying a pulled batch of 1,000
// upserts. Measures only; asserts nothing.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { build, preview } from 'vite';

const racine = resolve(import.meta.dirname, '..');
const nombre = Number(process.env.BANC_EQUIPE_NOMBRE ?? 10000);
const repos = Number(process.env.BANC_EQUIPE_REPOS_S ?? 60);
const sortie = mkdtempSync(join(tmpdir(), 'dorven-banc-equipe-'));

await build({
  configFile: false,
  root: resolve(racine, 'bench/equipe'),
  base: './',
  logLevel: 'warn',
  build: { outDir: sortie, emptyOutDir: true },
});
const serveur = await preview({
  configFile: false,
  root: resolve(racine, 'bench/equipe'),
  build: { outDir: sortie },
  preview: { host: '127.0.0.1', port: 0, strictPort: false },
  logLevel: 'warn',
});
const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  const page = await navigateur.newPage();
  await page.goto(serveur.resolvedUrls?.local[0]);
  await page.waitForFunction(() => typeof window.bancEquipe === 'object');
  await page.evaluate((n) => window.bancEquipe.preparer(n), nombre);
  const publication = await page.evaluate(() => window.bancEquipe.mesurerPublication());
  console.log(`Partage Wi-Fi (Chromium, IndexedDB), ${nombre} fiches :`);
  console.log(
    `  construireSnapshot                 ${publication.construction.toFixed(0).padStart(6)} ms (${(publication.octets / 1e6).toFixed(1)} Mo)`,
  );
  console.log(`  construction + publication         ${publication.publication.toFixed(0).padStart(6)} ms`);

  const passes = await page.evaluate(() => window.bancEquipe.mesurerPassesAuRepos(200));
  console.log(
    `  passe de tirage au repos           ${passes.msParPasse.toFixed(2).padStart(6)} ms, ${passes.lecturesParPasse.toFixed(1)} requête(s) IndexedDB`,
  );

  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const duree = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration')?.value ?? 0;
  // The page's own main-thread time over idle windows, sharing on and off in turn, after the work above has
  // settled; the median of three windows each, since a collection of earlier garbage can land in any window.
  const fenetre = repos / 3;
  const auRepos = async () => {
    const avant = await duree();
    const debut = Date.now();
    await new Promise((fin) => setTimeout(fin, fenetre * 1000));
    return (((await duree()) - avant) / ((Date.now() - debut) / 1000)) * 100;
  };
  const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  await new Promise((fin) => setTimeout(fin, 5000));
  const avantPublications = await page.evaluate(() => window.bancEquipe.publications());
  const partage = [];
  const sansPartage = [];
  for (let i = 0; i < 3; i++) {
    partage.push(await auRepos());
    await page.evaluate(() => window.bancEquipe.basculer());
    sansPartage.push(await auRepos());
    await page.evaluate(() => window.bancEquipe.basculer());
  }
  const publiees = (await page.evaluate(() => window.bancEquipe.publications())) - avantPublications;
  console.log(
    `  repos 3 × ${fenetre} s, tirage toutes les 2 s  fil principal occupé ${mediane(partage).toFixed(2)} % (partage arrêté : ${mediane(sansPartage).toFixed(2)} %), ${publiees} publication(s)`,
  );
  console.log(
    `  (publier à chaque tirage coûterait ≈ ${((publication.publication / 2000) * 100).toFixed(1)} % du fil principal)`,
  );

  const lot = await page.evaluate(() => window.bancEquipe.mesurerLot(1000));
  console.log(
    `  lot tiré de 1000 upserts appliqué  ${lot.toFixed(0).padStart(6)} ms  ${((1000 / lot) * 1000).toFixed(0)} /s`,
  );
} finally {
  await navigateur.close();
  await new Promise((fin) => serveur.httpServer.close(fin));
  rmSync(sortie, { recursive: true, force: true });
}
