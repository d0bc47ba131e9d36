/* global document, window, indexedDB, requestAnimationFrame */
// List-view benchmark in headless Chromium against the built page (dist/, served by `vite preview`): with N
// records in module1, the time to enter the module, to answer the first search keystroke after entering and
// the next ones, and a sort click on text columns (repeated values, all distinct, subject names) and on a number
// column, each until the next frame after the update, right after typing and after a pause; beside them a plain
// keystroke and a plain click in the same page. Prints medians; measures only, asserts nothing.
import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { preview } from 'vite';
import { creerProprietaire } from './proprietaire.mjs';

const racine = resolve(import.meta.dirname, '..');
const tailles = (process.env.BANC_LISTE_TAILLES ?? '10000,50000').split(',').map(Number);
const REPETITIONS = Number(process.env.BANC_LISTE_REPETITIONS ?? 7);
const NOM_BASE = 'dorven_com_dorven_preparation_bac';
const TABLE = 'matieres_programme';

const serveur = await preview({
  configFile: false,
  root: racine,
  // Another build can be measured in the same conditions, e.g. the one before a change.
  build: { outDir: resolve(racine, process.env.BANC_LISTE_DIST ?? 'dist') },
  preview: { host: '127.0.0.1', port: 0, strictPort: false },
  logLevel: 'warn',
});
const adresse = serveur.resolvedUrls?.local[0];

function mediane(valeurs) {
  const triees = [...valeurs].sort((a, b) => a - b);
  const milieu = Math.floor(triees.length / 2);
  return triees.length % 2 ? triees[milieu] : (triees[milieu - 1] + triees[milieu]) / 2;
}

/** Writes n module1 records straight into the page database, in one transaction, and announces the change. */
async function remplir(page, n) {
  await page.evaluate(
    ({ n, nomBase, table }) =>
      new Promise((resoudre, rejeter) => {
        const matieres = [
          'Mathématiques',
          'Physique-Chimie',
          'SVT',
          'Philosophie',
          'Français',
          'Histoire-Géographie',
          'Œuvres',
          'éthique',
          'Économie',
          'Sciences économiques et sociales',
        ];
        const chapitres = [
          'Intégrales',
          'Probabilités',
          'Mécanique',
          'Génétique',
          'Électricité',
          'Dissertation',
        ];
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const db = ouverture.result;
          const transaction = db.transaction(table, 'readwrite');
          const magasin = transaction.objectStore(table);
          const debut = Date.UTC(2026, 0, 1);
          for (let i = 0; i < n; i += 1) {
            const attendu = 1000 + ((i * 37) % 20) * 500;
            const verse = i % 3 === 0 ? attendu : Math.floor(attendu / 2);
            const date = new Date(debut + ((i * 7919) % 365) * 86_400_000);
            const jj = String(date.getUTCDate()).padStart(2, '0');
            const mm = String(date.getUTCMonth() + 1).padStart(2, '0');
            const horodatage = new Date(debut + i * 60_000).toISOString();
            magasin.put({
              id: crypto.randomUUID(),
              op_uuid: crypto.randomUUID(),
              version_enregistrement: 1,
              cree_le: horodatage,
              modifie_le: horodatage,
              est_exemple: false,
              est_formation: false,
              code_matiere: `MAT-2026-${String(i).padStart(5, '0')}`,
              matiere_serie: `${matieres[i % matieres.length]} ${(i * 7919) % 1000}`,
              serie_bac: 'Terminale D (Sciences Nat.)',
              coefficient: 1 + (i % 7),
              chapitre_cle: `${chapitres[(i * 5) % chapitres.length]} et exercices types n° ${i % 97}`,
              date_cible: `${jj}/${mm}/2027`,
              nb_chapitres: 5 + (i % 10),
              montant_attendu: attendu,
              montant_verse: verse,
              reste_a_payer: attendu - verse,
              statut: ['Prioritaire', 'En révision', 'À renforcer', 'Maîtrisé'][i % 4],
              observations: `Revoir la méthode ${i % 13} ; fiches bristol à jour, annales corrigées ${2018 + (i % 8)}.`,
            });
          }
          transaction.oncomplete = () => {
            db.close();
            // Written past the page's engine, as another window would: announce it as that window would, so the
            // page drops its in-memory copy of the table.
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

/**
 * Arms a measure that starts at the next event of the given type (its time stamp) and ends at the first frame
 * after `pret()` holds; the result is collected by `resultat`.
 */
async function armer(page, type, selecteurPret) {
  await page.evaluate(
    ({ type, selecteurPret }) => {
      window.__mesure = new Promise((resoudre) => {
        document.addEventListener(
          type,
          (evenement) => {
            const debut = evenement.timeStamp;
            const attendre = () => {
              const pret = selecteurPret === null || document.querySelector(selecteurPret) !== null;
              if (!pret) return requestAnimationFrame(attendre);
              // The frame that shows the update has been produced once a task runs after its animation frame.
              requestAnimationFrame(() => setTimeout(() => resoudre(performance.now() - debut), 0));
            };
            setTimeout(attendre, 0);
          },
          { capture: true, once: true },
        );
      });
    },
    { type, selecteurPret },
  );
}

const resultat = (page) => page.evaluate(() => window.__mesure);

/** Reference: one raw IndexedDB getAll of the module table, the floor under any entry into the module. */
function lectureBrute(page) {
  return page.evaluate(
    ({ nomBase, table }) =>
      new Promise((resoudre, rejeter) => {
        const debut = performance.now();
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const db = ouverture.result;
          const requete = db.transaction(table).objectStore(table).getAll();
          requete.onerror = () => rejeter(requete.error);
          requete.onsuccess = () => {
            db.close();
            resoudre(performance.now() - debut);
          };
        };
      }),
    { nomBase: NOM_BASE, table: TABLE },
  );
}

const navigateur = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
try {
  console.log(`Vue liste (Chromium sans affichage, 1280×900), médianes sur ${REPETITIONS} mesures :`);
  for (const n of tailles) {
    const contexte = await navigateur.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await contexte.newPage();
    await creerProprietaire(page, adresse);
    await remplir(page, n);

    const entrees = [];
    const premieresFrappes = [];
    const frappes = [];
    const trisTexte = [];
    const trisTexteDistinct = [];
    const trisNombre = [];
    const trisMatiere = [];
    const trisApresPause = [];
    const saisiesTemoin = [];
    const clicsTemoin = [];
    const lectures = [];
    const ligne = 'table.dorven-table tbody tr[data-ligne]';
    const laterale = page.getByRole('navigation', { name: 'Navigation latérale' });
    const cliquerTri = async (colonne, mesures) => {
      await armer(page, 'click', null);
      await page.getByRole('button', { name: new RegExp(`^${colonne}`) }).click();
      mesures.push(await resultat(page));
    };
    for (let r = 0; r < REPETITIONS; r += 1) {
      lectures.push(await lectureBrute(page));
      // From the audit screen through the side bar: neither the dashboard's record count nor another module's
      // reference lists (they read this same table) are still running when the measure starts.
      await laterale.getByRole('button', { name: 'Audit' }).click();
      await page.getByTestId('ecran-journal').waitFor();
      await armer(page, 'click', ligne);
      await laterale.getByRole('button', { name: 'Matières, programme et chapitres' }).click();
      entrees.push(await resultat(page));

      // The first keystroke follows the entry as closely as the driver allows.
      const champ = page.getByRole('searchbox', { name: /^Rechercher dans/ });
      await champ.focus();
      for (const [i, lettre] of [...'physi'].entries()) {
        await armer(page, 'keydown', null);
        await page.keyboard.press(lettre);
        (i === 0 ? premieresFrappes : frappes).push(await resultat(page));
      }
      await champ.fill('');

      // References in the same page, with the list on screen: a keystroke into an input nobody listens to, and
      // a click on a button that does nothing. The goals are ratios to these.
      await page.evaluate(() => {
        if (document.getElementById('banc-temoin')) return;
        const temoin = document.createElement('input');
        temoin.id = 'banc-temoin';
        const bouton = document.createElement('button');
        bouton.id = 'banc-bouton-temoin';
        bouton.textContent = 'témoin';
        for (const element of [temoin, bouton]) {
          element.style.cssText = 'position:fixed;right:0;bottom:0;z-index:99999';
          document.body.append(element);
        }
        bouton.style.bottom = '40px';
      });
      await page.locator('#banc-temoin').focus();
      for (const lettre of 'abc') {
        await armer(page, 'keydown', null);
        await page.keyboard.press(lettre);
        saisiesTemoin.push(await resultat(page));
      }
      await armer(page, 'click', null);
      await page.locator('#banc-bouton-temoin').click();
      clicsTemoin.push(await resultat(page));

      // Each click changes the sort column, so each one sorts afresh (ascending).
      await cliquerTri('Chapitre prioritaire', trisTexte);
      await cliquerTri('Code matière', trisTexteDistinct);
      await cliquerTri('Coefficient', trisNombre);
      await cliquerTri('Matière Terminale', trisMatiere);
      // As a student would: the list read for a moment before a header is clicked (the page ranks its text
      // columns while nobody uses it).
      await page.waitForTimeout(1500);
      await cliquerTri('Chapitre prioritaire', trisApresPause);
    }
    const ligneMesure = (libelle, v) =>
      console.log(
        `    ${libelle.padEnd(50)}${mediane(v).toFixed(1).padStart(8)} ms   (max ${Math.max(...v).toFixed(0)} ms)`,
      );
    console.log(`  ${String(n).padStart(6)} enregistrements :`);
    ligneMesure('entrer dans le module (liste affichée)', entrees);
    ligneMesure('première frappe dans la recherche', premieresFrappes);
    ligneMesure('frappes suivantes', frappes);
    ligneMesure('tri sur une colonne texte (valeurs répétées)', trisTexte);
    ligneMesure('tri sur une colonne texte (valeurs distinctes)', trisTexteDistinct);
    ligneMesure('tri sur une colonne numérique', trisNombre);
    ligneMesure('tri sur les noms de matières (accents, œ, chiffres)', trisMatiere);
    ligneMesure('tri texte cliqué après 1,5 s sans saisie', trisApresPause);
    ligneMesure('(référence) frappe dans un champ sans écouteur', saisiesTemoin);
    ligneMesure('(référence) clic sur un bouton sans effet', clicsTemoin);
    const rapport = (libelle, v, r) =>
      console.log(`    ${libelle.padEnd(50)}${(mediane(v) / mediane(r)).toFixed(2).padStart(8)} ×`);
    rapport('frappes suivantes ÷ frappe de référence', frappes, saisiesTemoin);
    rapport('tri texte distinct ÷ clic de référence', trisTexteDistinct, clicsTemoin);
    rapport('tri noms de matières ÷ tri numérique', trisMatiere, trisNombre);
    rapport('tri texte après une pause ÷ clic de référence', trisApresPause, clicsTemoin);
    ligneMesure('(référence) getAll IndexedDB brut', lectures);
    await contexte.close();
  }
} finally {
  await navigateur.close();
  await new Promise((fin) => serveur.httpServer.close(fin));
}
