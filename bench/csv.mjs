/* global window */
// CSV benchmark in headless Chromium. First the engine alone (bench/csv/): the writer over 10,000 records, and
// the import of a 10,000-row file through the batched record write against one raw IndexedDB transaction
// putting the same records (the target: at most 10 times as long). Then the real page (dist/, served by
// `vite preview`): "Importer CSV" of that file from the choice to the preview, and from "Importer n lignes" to
// the final message; "CSV" of the 10,000 records from the click to the downloaded file. Measures only.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { build, preview } from 'vite';
import { creerProprietaire } from './proprietaire.mjs';

const racine = resolve(import.meta.dirname, '..');
const NOMBRE = Number(process.env.BANC_CSV_NOMBRE ?? 10_000);
const sortie = mkdtempSync(join(tmpdir(), 'dorven-banc-csv-'));

async function servir(dossier, racineServie) {
  return preview({
    configFile: false,
    root: racineServie,
    build: { outDir: dossier },
    preview: { host: '127.0.0.1', port: 0, strictPort: false },
    logLevel: 'warn',
  });
}

const parSeconde = (elements, ms) => ((elements / ms) * 1000).toFixed(0).padStart(8);
function ligne(libelle, elements, ms) {
  console.log(
    `  ${libelle.padEnd(48)} ${String(elements).padStart(6)} en ${ms.toFixed(0).padStart(6)} ms  ${parSeconde(elements, ms)} lignes/s`,
  );
}

/** The engine bench: returns its measures and the CSV text it wrote, reused for the page's import. */
async function moteur(navigateur) {
  await build({
    configFile: false,
    root: resolve(racine, 'bench/csv'),
    base: './',
    logLevel: 'warn',
    build: { outDir: sortie, emptyOutDir: true },
  });
  const serveur = await servir(sortie, resolve(racine, 'bench/csv'));
  try {
    const page = await navigateur.newPage();
    await page.goto(serveur.resolvedUrls?.local[0]);
    await page.waitForFunction(() => typeof window.lancerBancCsv === 'function');
    const mesures = await page.evaluate((n) => window.lancerBancCsv(n), NOMBRE);
    await page.close();
    return mesures;
  } finally {
    await new Promise((fin) => serveur.httpServer.close(fin));
  }
}

/** A 10,000-row file the way a spreadsheet would give it: labels as headers, French numbers. */
function fichierImport(n) {
  const entete =
    'Code matière;Matière Terminale;Série Bac;Coefficient;Chapitre prioritaire;Date objectif fin;';
  const lignes = [
    `${entete}Total chapitres;Coût annales / livres;Déjà acheté;Niveau maîtrise;Formules clés & méthodes`,
  ];
  for (let i = 0; i < n; i += 1) {
    const attendu = 1000 + ((i * 37) % 20) * 500;
    lignes.push(
      `MAT-2027-${String(i).padStart(5, '0')};Matière ${i % 40};Terminale D (Sciences Nat.);${1 + (i % 7)};` +
        `Chapitre ${i % 97};${String((i % 28) + 1).padStart(2, '0')}/05/2027;${5 + (i % 10)};` +
        `${attendu.toLocaleString('fr-FR')};${Math.floor(attendu / 2)};En révision;"Relire ; refaire\nla fiche"`,
    );
  }
  return `\uFEFF${lignes.join('\r\n')}`;
}

/** The real page: owner created, the programme register open on its list. */
async function pageReelle(navigateur, adresse) {
  const contexte = await navigateur.newContext({
    viewport: { width: 1280, height: 900 },
    acceptDownloads: true,
  });
  const page = await contexte.newPage();
  await creerProprietaire(page, adresse);
  await page.getByTestId('accueil-module1').click();
  await page.getByTestId('csv-import-module1').waitFor();
  return { contexte, page };
}

const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  const mesures = await moteur(navigateur);
  console.log(`CSV, moteur seul (Chromium sans affichage, IndexedDB), ${NOMBRE} lignes :`);
  for (const m of mesures) ligne(m.operation, m.elements, m.millisecondes);
  const total = (debut) =>
    mesures.filter((m) => m.operation.startsWith(debut)).reduce((s, m) => s + m.millisecondes, 0);
  const brut = total('IndexedDB brute') / 2;
  console.log(
    `  Rapport import / une transaction IndexedDB brute : ${(total('import : aperçu et écritures') / 2 / brut).toFixed(2)} (cible ≤ 10)`,
  );

  if (!existsSync(resolve(racine, 'dist/index.html')))
    throw new Error('dist/ absent : lancer `npx vite build` d’abord');
  const serveur = await servir(resolve(racine, 'dist'), racine);
  try {
    const { contexte, page } = await pageReelle(navigateur, serveur.resolvedUrls?.local[0]);
    const info = page.locator('.dorven-liste-info span');
    const debutApercu = performance.now();
    await page.getByTestId('csv-import-module1').setInputFiles({
      name: 'banc.csv',
      mimeType: 'text/csv',
      buffer: Buffer.from(fichierImport(NOMBRE), 'utf8'),
    });
    const importer = page.getByRole('button', { name: `Importer ${NOMBRE} lignes` });
    await importer.waitFor({ timeout: 600_000 });
    const dureeApercu = performance.now() - debutApercu;
    const debutImport = performance.now();
    await importer.click();
    await info.filter({ hasText: 'importée(s) depuis le fichier CSV.' }).waitFor({ timeout: 600_000 });
    const dureeImport = performance.now() - debutImport;

    const debutExport = performance.now();
    const telechargement = page.waitForEvent('download', { timeout: 120_000 });
    await page.getByTestId('csv-export-module1').click();
    await (await telechargement).path();
    const dureeExport = performance.now() - debutExport;
    await contexte.close();

    console.log(`CSV, page réelle (1280×900, liste du programme), ${NOMBRE} lignes :`);
    ligne('« Importer CSV », du choix à l’aperçu', NOMBRE, dureeApercu);
    ligne('« Importer n lignes », du clic au message final', NOMBRE, dureeImport);
    ligne('« CSV », du clic au fichier téléchargé', NOMBRE, dureeExport);
    console.log(
      `  Rapport import de la page (aperçu compris) / transaction brute : ${((dureeApercu + dureeImport) / brut).toFixed(2)}`,
    );
  } finally {
    await new Promise((fin) => serveur.httpServer.close(fin));
  }
} finally {
  await navigateur.close();
  rmSync(sortie, { recursive: true, force: true });
}
