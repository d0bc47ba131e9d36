/* global window */
// Collaborator benchmark in Chromium: the login hash (PBKDF2, 600,000 rounds) from a plain-HTTP LAN origin,
// where Web Crypto does not exist, against the same hash with Web Crypto from a loopback origin, in the same
// browser; and reading a snapshot answer of 10,000 records. Measures only; asserts nothing.
import { servirPageCollaborateur } from './page-collaborateur.mjs';

const nombre = Number(process.env.BANC_COLLABORATEUR_NOMBRE ?? 10000);
const { ouvrir, fermer } = await servirPageCollaborateur();
try {
  const reseau = await ouvrir('lan.test');
  const boucle = await ouvrir('127.0.0.1');
  console.log(`Client collaborateur (Chromium) :`);
  console.log(
    `  lan.test contexte sécurisé : ${await reseau.evaluate(() => window.bancCollaborateur.securise())}`,
  );
  // BANC_COLLABORATEUR_SANS_EMPREINTES=1 skips the hashes, the slow half of this bench.
  if (!process.env.BANC_COLLABORATEUR_SANS_EMPREINTES) {
    for (let essai = 0; essai < 2; essai++) {
      const sans = await reseau.evaluate(() => window.bancCollaborateur.hacher(false));
      const avec = await boucle.evaluate(() => window.bancCollaborateur.hacher(true));
      console.log(
        `  empreinte PBKDF2 600 000 tours     sans Web Crypto ${sans.toFixed(0).padStart(6)} ms   avec Web Crypto ${avec.toFixed(0).padStart(6)} ms`,
      );
    }
    console.log('  (connexion au premier accès : 4 empreintes, 2 sinon)');
    for (let essai = 0; essai < 3; essai++) {
      const sans = await reseau.evaluate(() => window.bancCollaborateur.premierAcces(false));
      const avec = await boucle.evaluate(() => window.bancCollaborateur.premierAcces(true));
      console.log(
        `  premier accès, 4 empreintes : WebAssembly ${sans.duree.toFixed(0).padStart(6)} ms (${sans.images} images, écart max ${sans.ecartMax.toFixed(0)} ms)` +
          `   Web Crypto ${avec.duree.toFixed(0).padStart(6)} ms   rapport ${(sans.duree / avec.duree).toFixed(2)}×`,
      );
    }
  }
  const file = await reseau.evaluate(() => window.bancCollaborateur.fileHorsLigne(50000, [0, 100, 1000], 50));
  console.log('  file hors ligne sur 50 000 fiches, un changement (médiane de 50 ; pire) :');
  for (const p of file.parFile)
    console.log(
      `    ${String(p.enFile).padStart(5)} en file : ${p.mediane.toFixed(2).padStart(6)} ms ; pire ${p.pire.toFixed(1)} ms`,
    );
  console.log(
    `  avec ${file.enFile} en file (${(file.octetsFile / 1e3).toFixed(0)} Ko stockés) : passe de 4 s hors ligne ${file.passeHorsLigne.toFixed(1)} ms ; passe qui envoie un changement puis perd le Wi-Fi ${file.passeUnEnvoi.toFixed(1)} ms ; nouveau snapshot posé sous la file ${file.nouveauSnapshot.map((d) => d.toFixed(0)).join(' puis ')} ms ; ${file.total.toFixed(0)} ms de changements en tout`,
  );
  const lu = await reseau.evaluate((n) => window.bancCollaborateur.lire(n), nombre);
  console.log(
    `  snapshot de ${nombre} fiches : ${(lu.octets / 1e6).toFixed(1)} Mo, lecture JSON ${lu.lecture.toFixed(0)} ms, file posée ${lu.superposition.toFixed(0)} ms`,
  );
} finally {
  await fermer();
}
