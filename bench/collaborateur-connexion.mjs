/* global window, document, requestAnimationFrame */
// A collaborator's first-access sign-in on the real page, timed from the click to the collaborator banner,
// from a plain-HTTP LAN origin (lan.test, not a secure context: the hashes run in WebAssembly), against the
// same four PBKDF2-SHA-256 600,000-round hashes done with Web Crypto from a loopback (secure) origin, in the
// same browser, interleaved. The LAN server is the browser tests' stand-in (e2e/browser/outils-collaborateur.ts).
// Also the longest gap between two drawn frames during the sign-in. Measures only; asserts nothing.
//
//   node bench/collaborateur-connexion.mjs        (builds the page into dist/ first)
//
// BANC_CONNEXION_ESSAIS (default 7): sign-ins of each kind; the medians are compared.
import { resolve } from 'node:path';
import { build, runnerImport } from 'vite';
import { servirPageCollaborateur } from './page-collaborateur.mjs';

const racine = resolve(import.meta.dirname, '..');
const essais = Number(process.env.BANC_CONNEXION_ESSAIS ?? 7);

// The delivered page, which the stand-in server serves from dist/.
await build({ configFile: resolve(racine, 'vite.config.ts'), logLevel: 'warn' });
const { module: outils } = await runnerImport(resolve(racine, 'e2e/browser/outils-collaborateur.ts'), {
  configFile: false,
  logLevel: 'warn',
});
// The hashes alone, with Web Crypto, from the collaborator benchmark's page on a loopback origin.
const { navigateur, ouvrir, fermer } = await servirPageCollaborateur();

/** One first-access sign-in in a fresh browser context: click to banner, frames drawn, longest gap. */
async function connexionPremierAcces() {
  const contexte = await navigateur.newContext({ viewport: { width: 375, height: 812 } });
  try {
    const page = await contexte.newPage();
    const origine = 'http://lan.test:4303';
    await outils.installerServeur(page, origine);
    await page.goto(`${origine}/rejoindre-equipe?invite=042517`);
    const securise = await page.evaluate(() => window.isSecureContext);
    await page.getByTestId('btn-verifier-invitation-wifi').click();
    await page.getByTestId('info-rejoindre').waitFor();
    await page.getByTestId('wifi-login-mdp').fill('initial1');
    await page.getByTestId('wifi-login-pin').fill('111111');
    await page.getByTestId('wifi-new-mdp').fill('personnel2');
    await page.getByTestId('wifi-new-mdp-confirm').fill('personnel2');
    await page.getByTestId('wifi-new-pin').fill('222222');
    await page.getByTestId('wifi-new-pin-confirm').fill('222222');
    // From the click's time stamp to the first frame that starts with the banner in the document.
    await page.evaluate(() => {
      const suivi = { clic: -1, banniere: -1, images: 0, ecartMax: 0 };
      window.__suiviConnexion = suivi;
      let derniere = -1;
      window.addEventListener(
        'click',
        (evenement) => {
          if (suivi.clic >= 0) return;
          suivi.clic = evenement.timeStamp;
          derniere = performance.now();
        },
        { capture: true },
      );
      const image = (t) => {
        if (suivi.clic >= 0 && derniere >= 0) {
          suivi.images += 1;
          suivi.ecartMax = Math.max(suivi.ecartMax, t - derniere);
          derniere = t;
          if (document.querySelector('[data-testid="banniere-wifi-secondaire"]')) {
            suivi.banniere = t;
            return;
          }
        }
        requestAnimationFrame(image);
      };
      requestAnimationFrame(image);
    });
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await page.waitForFunction(() => window.__suiviConnexion.banniere >= 0, null, { timeout: 120_000 });
    const suivi = await page.evaluate(() => window.__suiviConnexion);
    return { securise, duree: suivi.banniere - suivi.clic, images: suivi.images, ecartMax: suivi.ecartMax };
  } finally {
    await contexte.close();
  }
}

const mediane = (valeurs) => {
  const triees = [...valeurs].sort((a, b) => a - b);
  const milieu = Math.floor(triees.length / 2);
  return triees.length % 2 ? triees[milieu] : (triees[milieu - 1] + triees[milieu]) / 2;
};

try {
  const boucle = await ouvrir('127.0.0.1');
  const boucleSecurisee = await boucle.evaluate(() => window.isSecureContext);
  // The same four hashes without Web Crypto, outside the page: what the sign-in adds to them.
  const reseau = await ouvrir('lan.test');
  console.log(
    `Connexion au premier accès du collaborateur (Chromium, ${essais} essais de chaque, alternés) :`,
  );
  const connexions = [];
  const subtiles = [];
  const assembleurs = [];
  for (let essai = 0; essai < essais; essai++) {
    const connexion = await connexionPremierAcces();
    const subtile = await boucle.evaluate(() => window.bancCollaborateur.premierAcces(true));
    const assembleur = await reseau.evaluate(() => window.bancCollaborateur.premierAcces(false));
    connexions.push(connexion);
    subtiles.push(subtile.duree);
    assembleurs.push(assembleur.duree);
    console.log(
      `  essai ${essai + 1} : clic → bannière (lan.test, sécurisé ${connexion.securise}) ${connexion.duree.toFixed(0).padStart(6)} ms` +
        ` (${connexion.images} images, écart max ${connexion.ecartMax.toFixed(0)} ms)` +
        `   4 empreintes : Web Crypto (127.0.0.1, sécurisé ${boucleSecurisee}) ${subtile.duree.toFixed(0).padStart(6)} ms,` +
        ` WebAssembly seules (lan.test) ${assembleur.duree.toFixed(0).padStart(6)} ms`,
    );
  }
  const dureeConnexion = mediane(connexions.map((c) => c.duree));
  const dureeSubtile = mediane(subtiles);
  const dureeAssembleur = mediane(assembleurs);
  console.log(
    `  médianes : connexion ${dureeConnexion.toFixed(0)} ms, 4 empreintes Web Crypto ${dureeSubtile.toFixed(0)} ms, rapport ${(dureeConnexion / dureeSubtile).toFixed(2)}×`,
  );
  console.log(
    `  (4 empreintes WebAssembly seules ${dureeAssembleur.toFixed(0)} ms, ${(dureeAssembleur / dureeSubtile).toFixed(2)}× Web Crypto ; le reste de la connexion ${(dureeConnexion - dureeAssembleur).toFixed(0)} ms)`,
  );
  console.log(
    `  écart entre deux images pendant la connexion : médiane ${mediane(connexions.map((c) => c.ecartMax)).toFixed(0)} ms, pire ${Math.max(...connexions.map((c) => c.ecartMax)).toFixed(0)} ms`,
  );
} finally {
  await fermer();
}
