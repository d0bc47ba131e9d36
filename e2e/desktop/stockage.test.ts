import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ApplicationBureau } from './application-bureau';

// Written by the first launch and read by the second, in a database of its own so that the page's
// database is left alone.
const ECRIRE = `
  const [valeur, fin] = arguments;
  localStorage.setItem('dorven-essai-persistance', valeur);
  const ouverture = indexedDB.open('dorven-essai-persistance', 1);
  ouverture.onupgradeneeded = () => ouverture.result.createObjectStore('valeurs');
  ouverture.onerror = () => fin('erreur ' + ouverture.error);
  ouverture.onsuccess = () => {
    const base = ouverture.result;
    const transaction = base.transaction('valeurs', 'readwrite');
    transaction.objectStore('valeurs').put(valeur, 'cle');
    transaction.oncomplete = () => { base.close(); fin('ok'); };
    transaction.onerror = () => fin('erreur ' + transaction.error);
  };`;

const LIRE = `
  const [fin] = arguments;
  const locale = localStorage.getItem('dorven-essai-persistance');
  const ouverture = indexedDB.open('dorven-essai-persistance', 1);
  ouverture.onupgradeneeded = () => ouverture.result.createObjectStore('valeurs');
  ouverture.onerror = () => fin({ locale, base: 'erreur ' + ouverture.error });
  ouverture.onsuccess = () => {
    const lecture = ouverture.result.transaction('valeurs').objectStore('valeurs').get('cle');
    lecture.onsuccess = () => fin({ locale, base: lecture.result ?? null });
    lecture.onerror = () => fin({ locale, base: 'erreur ' + lecture.error });
  };`;

// Answers once the fonts are loaded and the document has not changed for a second: the screen is settled
// and would draw no further frame by itself.
const ATTENDRE_ECRAN_IMMOBILE = `
  const [fin] = arguments;
  document.fonts.ready.then(() => {
    let minuterie = 0;
    const relancer = () => {
      clearTimeout(minuterie);
      minuterie = setTimeout(() => { observateur.disconnect(); fin('immobile'); }, 1000);
    };
    const observateur = new MutationObserver(relancer);
    observateur.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    relancer();
  });`;

describe("le stockage de l'application de bureau", () => {
  let application: ApplicationBureau;

  beforeAll(async () => {
    application = await ApplicationBureau.demarrer();
  });

  afterAll(async () => {
    await application?.arreter();
  });

  it("garde IndexedDB et le stockage local d'un lancement à l'autre", async () => {
    const valeur = `élève ${Date.now()}`;
    const premier = await application.lancer();
    expect(await premier.executerAsync<string>(ECRIRE, valeur)).toBe('ok');
    await premier.fermer();

    const second = await application.lancer();
    try {
      expect(await second.executerAsync(LIRE)).toEqual({ locale: valeur, base: valeur });
    } finally {
      await second.fermer();
    }
  }, 240_000);

  it("se laisse capturer par WebDriver une fois l'écran immobile, à chaque lancement", async () => {
    // A driver and a home folder of its own: the session left by another test cannot stand in the way.
    const propre = await ApplicationBureau.demarrer();
    try {
      for (const lancement of ['premier', 'second']) {
        const session = await propre.lancer();
        try {
          // The capture that used to hang: taken once nothing moves any more on the screen.
          expect(await session.executerAsync<string>(ATTENDRE_ECRAN_IMMOBILE), lancement).toBe('immobile');
          const png = await session.capture();
          expect(png.subarray(1, 4).toString('latin1'), lancement).toBe('PNG');
          expect(png.length, lancement).toBeGreaterThan(1000);
        } finally {
          await session.fermer();
        }
      }
    } finally {
      await propre.arreter();
    }
  }, 240_000);
});
