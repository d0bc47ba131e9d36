import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { attendrePresent, cliquerDans } from './actions-page';
import { ApplicationBureau } from './application-bureau';
import { creerProprietaire } from './proprietaire';
import { attendre, type SessionWebDriver } from './webdriver';

describe("les documents dans la fenêtre de l'application de bureau", () => {
  let application: ApplicationBureau;
  let session: SessionWebDriver;

  const cliquer = (selecteur: string, texte?: string) => cliquerDans(session, selecteur, texte);
  const present = (selecteur: string) => attendrePresent(session, selecteur);

  beforeAll(async () => {
    application = await ApplicationBureau.demarrer();
    session = await application.lancer();
    await creerProprietaire(session);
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
    const dossier = join(application.dossierPersonnel, 'Documents', 'DORVEN Preparation Bac Pro');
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
});
