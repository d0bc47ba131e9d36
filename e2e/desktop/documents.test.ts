import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { attendrePresent, cliquerDans } from './actions-page';
import { ApplicationBureau } from './application-bureau';
import { creerProprietaire } from './proprietaire';
import { matiereProgramme } from '../commun/fiche-programme';
import { ECRIRE_LIGNES } from './scripts-page';
import { attendre, type SessionWebDriver } from './webdriver';

const DOSSIER_DOCUMENTS = ['Documents', 'DORVEN Preparation Bac Pro'];

// Notes every PDF worker the page starts (its address) and whether it answered, before any document exists.
const SUIVRE_TRAVAILLEURS = `
  const Natif = window.Worker;
  window.__travailleurs = [];
  window.Worker = class extends Natif {
    constructor(adresse, options) {
      super(adresse, options);
      const suivi = { adresse: String(adresse), pret: false };
      window.__travailleurs.push(suivi);
      this.addEventListener('message', (e) => { if (e.data && e.data.type === 'pret') suivi.pret = true; });
    }
  };
  return true;`;

// Keeps every progress text the page shows, so that a quick document cannot slip between two looks.
const NOTER_PROGRESSION = `
  window.__progressions = [];
  new MutationObserver(() => {
    const texte = document.querySelector('[data-testid="doc-pdf-progression"]')?.textContent;
    if (texte && window.__progressions.at(-1) !== texte) window.__progressions.push(texte);
  }).observe(document.body, { childList: true, subtree: true, characterData: true });
  return true;`;

describe("les documents dans la fenêtre de l'application de bureau", () => {
  let application: ApplicationBureau;
  let session: SessionWebDriver;

  const cliquer = (selecteur: string, texte?: string) => cliquerDans(session, selecteur, texte);
  const present = (selecteur: string) => attendrePresent(session, selecteur);

  beforeAll(async () => {
    application = await ApplicationBureau.demarrer();
    session = await application.lancer();
    await creerProprietaire(session);
    await session.executer(SUIVRE_TRAVAILLEURS);
    await cliquer('button', 'Charger des exemples (5 modules)');
    await attendre(() =>
      session.executer<boolean>(
        "return document.querySelector('[data-testid=\"kpi-total\"]')?.textContent === '15';",
      ),
    );
    await cliquer('[data-testid="accueil-module1"]');
    await present('[data-testid="ecran-module-module1"]');
  }, 120_000);

  afterAll(async () => {
    await session?.fermer().catch(() => undefined);
    await application?.arreter();
  });

  it("enregistre le PDF d'une fiche dans le dossier Documents du dossier personnel", async () => {
    await cliquer('button', 'Ouvrir');
    await cliquer('[data-testid="pdf-module1"]');
    const dossier = join(application.dossierPersonnel, ...DOSSIER_DOCUMENTS);
    const trouver = () =>
      existsSync(dossier)
        ? readdirSync(dossier).find((f) => /^module1-portrait-\d+\.pdf$/.test(f))
        : undefined;
    const fichier = String(await attendre(async () => trouver()));
    const octets = readFileSync(join(dossier, fichier));
    expect(octets.subarray(0, 5).toString('latin1')).toBe('%PDF-');
    const message = await attendre(() =>
      session.executer<string | null>(
        "return [...document.querySelectorAll('.dorven-info span')].map((s) => s.textContent).find((t) => t.startsWith('Fichier enregistré dans')) ?? null;",
      ),
    );
    expect(message).toBe(`Fichier enregistré dans : ${join(dossier, fichier)} (Portrait (A4 vertical))`);
  });

  it("imprime la fiche par le cadre caché, et l'impression est comptée", async () => {
    const avant = await session.executer<number>('return window.__DORVEN_PRINTS__ ?? 0;');
    await cliquer('[data-testid="imprimer-module1"]');
    const apres = await attendre(async () => {
      const n = await session.executer<number>('return window.__DORVEN_PRINTS__ ?? 0;');
      return n > avant ? n : 0;
    });
    expect(apres).toBe(avant + 1);
  });

  it("produit le PDF d'un long état récapitulatif dans le travailleur, avec sa progression, sous Documents", async () => {
    await cliquer('button', 'Retour à la liste');
    const lignes = Array.from({ length: 1500 }, (_, i) => matiereProgramme(i));
    expect(await session.executerAsync<boolean>(ECRIRE_LIGNES, 'matieres_programme', lignes)).toBe(true);
    await attendre(() =>
      session.executer<boolean>(
        "return document.querySelector('[data-testid=\"liste-compteur\"]')?.textContent.includes('1503') ?? false;",
      ),
    );
    await cliquer('[data-testid="apercu-module1"]');
    await present('[data-testid="apercu-feuille-a4"]');
    await session.executer(NOTER_PROGRESSION);
    await cliquer('[data-testid="apercu-telecharger-pdf"]');

    const dossier = join(application.dossierPersonnel, ...DOSSIER_DOCUMENTS);
    const trouver = () =>
      existsSync(dossier)
        ? readdirSync(dossier).find((f) => /^module1-landscape-\d+\.pdf$/.test(f))
        : undefined;
    const fichier = String(await attendre(async () => trouver(), 120_000));
    const message = await attendre(
      () =>
        session.executer<string | null>(
          "return [...document.querySelectorAll('[data-testid=\"barre-doc-inferieure\"] [role=status]')].map((s) => s.textContent).find((t) => t.startsWith('Fichier enregistré dans')) ?? null;",
        ),
      30_000,
    );
    expect(message).toBe(`Fichier enregistré dans : ${join(dossier, fichier)} (Paysage (A4 horizontal))`);
    const octets = readFileSync(join(dossier, fichier));
    expect(octets.subarray(0, 5).toString('latin1')).toBe('%PDF-');
    // 1,503 rows of ten per page and more: the file is the whole state, not its first page.
    expect(octets.length).toBeGreaterThan(200_000);

    const progressions = await session.executer<string[]>('return window.__progressions;');
    expect(progressions).toContainEqual(
      expect.stringMatching(/^Génération du PDF : (mise en page, ligne \d+ sur 1504|page \d+ sur \d+)…/),
    );
    // Produced by the worker, loaded from the application's own scheme, not on the page's thread.
    const travailleurs = await session.executer<{ adresse: string; pret: boolean }[]>(
      'return window.__travailleurs;',
    );
    expect(travailleurs.length).toBeGreaterThan(0);
    for (const t of travailleurs) {
      expect(t.adresse).toMatch(/^dorven:\/\/localhost\/assets\/travailleur-pdf-[\w-]+\.js$/);
      expect(t.pret).toBe(true);
    }
    await cliquer('[data-testid="fermer-apercu"]');
  }, 180_000);
});
