import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { attendrePresent, cliquerDans } from './actions-page';
import { ApplicationBureau } from './application-bureau';
import { creerProprietaire } from './proprietaire';
import { attendre, type SessionWebDriver } from './webdriver';

// Checks the right option of each question; their positions are the same in every module.
const REPONDRE_JUSTE = `
  const questions = [...document.querySelectorAll('[data-testid="quiz-formation"] fieldset')];
  if (questions.length !== 5) return false;
  [0, 1, 1, 0, 1].forEach((bonne, i) => questions[i].querySelectorAll('input[type="radio"]')[bonne].click());
  return true;`;

describe("les titres de formation dans la fenêtre de l'application de bureau", () => {
  let application: ApplicationBureau;
  let session: SessionWebDriver;

  const cliquer = (selecteur: string, texte?: string) => cliquerDans(session, selecteur, texte);
  const present = (selecteur: string) => attendrePresent(session, selecteur);

  beforeAll(async () => {
    application = await ApplicationBureau.demarrer();
    session = await application.lancer();
    await creerProprietaire(session);
    await cliquer('[data-testid="nav-formation"]');
    await present('[data-testid="ecran-formation"]');
  }, 120_000);

  afterAll(async () => {
    await session?.fermer().catch(() => undefined);
    await application?.arreter();
  });

  it("enregistre le certificat d'un module réussi, avec le logo, la signature et le cachet", async () => {
    await cliquer('[data-testid="evaluer-module1"]');
    await attendre(() => session.executer<boolean>(REPONDRE_JUSTE));
    await cliquer('[data-testid="soumettre-quiz-formation"]');
    await cliquer('[data-testid="certificat-module1"]');
    await cliquer('[data-testid="telecharger-titre-pdf"]');

    const dossier = join(application.dossierPersonnel, 'Documents', 'DORVEN Preparation Bac Pro');
    const trouver = () =>
      existsSync(dossier)
        ? readdirSync(dossier).find((f) => /^Certificat-DORVEN-CERT-BAC-MODULE1-\d{4}\.pdf$/.test(f))
        : undefined;
    const chemin = join(dossier, String(await attendre(async () => trouver())));
    const texte = execFileSync('pdftotext', [chemin, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' ');
    expect(texte).toContain('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
    expect(texte).toContain('avec la note vérifiée de 20/20 (seuil requis : 14/20).');
    // The SVG images are drawn onto a canvas in the web view before the PDF takes them: all three are there.
    const images = execFileSync('pdfimages', ['-list', chemin], { encoding: 'utf8' })
      .split('\n')
      .filter((ligne) => /^\s*1\s+\d+\s+image\b/.test(ligne));
    expect(images).toHaveLength(3);
  });
});
