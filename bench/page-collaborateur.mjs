/* global window */
// The collaborator benchmark's page (bench/collaborateur), built into a folder of its own and served on
// 127.0.0.1, with a Chromium in which lan.test reaches the same server as a plain-HTTP LAN origin (no secure
// context, so no Web Crypto). Shared by the benches that time what runs in it.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { build, preview } from 'vite';

const racine = resolve(import.meta.dirname, '..');

export async function servirPageCollaborateur() {
  const sortie = mkdtempSync(join(tmpdir(), 'dorven-banc-collaborateur-'));
  const dossier = resolve(racine, 'bench/collaborateur');
  await build({
    configFile: false,
    root: dossier,
    base: './',
    logLevel: 'warn',
    build: { outDir: sortie, emptyOutDir: true },
  });
  const serveur = await preview({
    configFile: false,
    root: dossier,
    build: { outDir: sortie },
    preview: { host: '127.0.0.1', port: 0, strictPort: false, allowedHosts: true },
    logLevel: 'warn',
  });
  const navigateur = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--host-resolver-rules=MAP lan.test 127.0.0.1'],
  });
  const port = new URL(serveur.resolvedUrls?.local[0] ?? '').port;
  return {
    navigateur,
    /** A new page on `hote` ("lan.test" or "127.0.0.1"), once the benchmark's functions are in place. */
    async ouvrir(hote) {
      const page = await navigateur.newPage();
      await page.goto(`http://${hote}:${port}/`);
      await page.waitForFunction(() => typeof window.bancCollaborateur === 'object');
      return page;
    },
    async fermer() {
      await navigateur.close();
      await new Promise((fin) => serveur.httpServer.close(fin));
      rmSync(sortie, { recursive: true, force: true });
    },
  };
}
