/* global window */
// Record-write benchmark in Chromium against real IndexedDB: builds a small page around the engine, serves it,
// runs it in headless Chromium and prints throughput. Measures only; asserts nothing.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { build, preview } from 'vite';

const racine = resolve(import.meta.dirname, '..');
const nombre = Number(process.env.BANC_RECORDS_NOMBRE ?? 10000);
const sortie = mkdtempSync(join(tmpdir(), 'dorven-banc-records-'));

await build({
  configFile: false,
  root: resolve(racine, 'bench/records'),
  base: './',
  logLevel: 'warn',
  build: { outDir: sortie, emptyOutDir: true },
});
const serveur = await preview({
  configFile: false,
  root: resolve(racine, 'bench/records'),
  build: { outDir: sortie },
  preview: { host: '127.0.0.1', port: 0, strictPort: false },
  logLevel: 'warn',
});
const adresse = serveur.resolvedUrls?.local[0];
const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  const page = await navigateur.newPage();
  await page.goto(adresse);
  await page.waitForFunction(() => typeof window.lancerBancRecords === 'function');
  const mesures = await page.evaluate((n) => window.lancerBancRecords(n), nombre);
  console.log(`Enregistrements (Chromium, IndexedDB), ${nombre} lignes :`);
  for (const m of mesures) {
    const parSeconde = (m.elements / m.millisecondes) * 1000;
    console.log(
      `  ${m.operation.padEnd(42)} ${String(m.elements).padStart(6)} en ${m.millisecondes.toFixed(0).padStart(6)} ms` +
        `  ${parSeconde.toFixed(0).padStart(8)} /s`,
    );
  }
  const unParUn = mesures.find((m) => m.operation.startsWith('ecrireEnregistrement'));
  const brut = mesures.find((m) => m.operation.startsWith('Dexie bulkPut'));
  const brutUnParUn = mesures.find((m) => m.operation.startsWith('Dexie put brut'));
  const rapport = (reference) => (unParUn.millisecondes / reference.millisecondes).toFixed(1);
  console.log(`  Rapport ecrireEnregistrement un par un / bulkPut brut : ${rapport(brut)}`);
  console.log(`  Rapport ecrireEnregistrement un par un / put brut un par un : ${rapport(brutUnParUn)}`);
} finally {
  await navigateur.close();
  await new Promise((fin) => serveur.httpServer.close(fin));
  rmSync(sortie, { recursive: true, force: true });
}
