// Training mode, evaluations and titles, and the help screen, in the real page with its IndexedDB.
import { execFileSync } from 'node:child_process';
import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { lirePdf } from './outils-documents';
import { ajouterCompte, lireTable } from './outils-securite';

const MODULES = ['module1', 'module2', 'module3', 'module4', 'module5'];
/** Position of the right option of q1 to q5, whatever the module. */
const BONNES = [0, 1, 1, 0, 1];

async function ouvrirEcran(page: Page, cle: 'formation' | 'aide' | 'apropos'): Promise<void> {
  await page.getByTestId(`nav-${cle}`).click();
}

/** Answers a module's evaluation with `justes` right answers, the others wrong, and submits it. */
async function passerEvaluation(page: Page, moduleId: string, justes: number): Promise<void> {
  await page.getByTestId(`evaluer-${moduleId}`).click();
  const quiz = page.getByTestId('quiz-formation');
  const questions = quiz.locator('fieldset');
  await expect(questions).toHaveCount(5);
  for (const [i, bonne] of BONNES.entries()) {
    await questions
      .nth(i)
      .getByRole('radio')
      .nth(i < justes ? bonne : (bonne + 1) % 3)
      .check();
  }
  await page.getByTestId('soumettre-quiz-formation').click();
  await expect(quiz).toHaveCount(0);
}

function messageFormation(page: Page) {
  return page.getByTestId('ecran-formation').getByRole('status');
}

test.describe('training mode', () => {
  test('a training record of module2 lives only in training mode and counts on its training card only', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    await ouvrirEcran(page, 'formation');
    const carte = page.getByTestId('formation-module2');
    await expect(carte).toContainText("Fiches d'entraînement créées : 0 · Note : À évaluer");
    await carte.getByRole('button', { name: "S'entraîner en mode formation" }).click();
    await expect(page.getByText('Mode formation — Données fictives isolées')).toBeVisible();
    await expect(page.getByTestId('ecran-module-module2')).toBeVisible();

    await page.getByRole('button', { name: 'Ajouter Séance de révision' }).click();
    const champ = (libelle: string) => page.getByLabel(libelle, { exact: true });
    await champ('Code matière *').fill('MAT-2026-0001');
    await champ('Notions travaillées *').fill('Suites numériques');
    const brouillons = await page.evaluate(() => [
      localStorage.getItem('dorven-draft-module2-form'),
      localStorage.getItem('dorven-draft-module2-op'),
    ]);
    expect(JSON.parse(brouillons[0] ?? '{}')).toMatchObject({ theme_revise: 'Suites numériques' });
    expect(brouillons[1]).toBeNull();
    await champ('Méthode travail *').selectOption('Exercices types Bac');
    await champ('Créneau horaire *').fill('18h00 - 19h30');
    await champ('Durée *').fill('90');
    await champ('Avancement *').selectOption('Planifié');
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await expect(
      page.getByRole('status').filter({ hasText: 'Enregistrement créé avec succès.' }),
    ).toBeVisible();
    const lignes = page.locator('table.dorven-table tbody tr[data-ligne]');
    await expect(lignes).toHaveCount(1);
    expect(await lireTable(page, 'planning_revisions')).toEqual([
      expect.objectContaining({ theme_revise: 'Suites numériques', est_formation: true }),
    ]);

    // The flag survives navigation: the training screen counts the record, the dashboard does not.
    await ouvrirEcran(page, 'formation');
    await expect(carte).toContainText("Fiches d'entraînement créées : 1");
    await page.getByTestId('nav-accueil').click();
    await expect(page.getByTestId('accueil-module2').locator('.dorven-badge')).toHaveText('0');
    await expect(page.getByTestId('kpi-total')).toHaveText('0');

    await page.getByRole('button', { name: 'Revenir au mode opérationnel' }).click();
    await expect(page.getByText('Mode formation — Données fictives isolées')).toHaveCount(0);
    await page.getByTestId('accueil-module2').click();
    await expect(page.getByTestId('ecran-module-module2')).toBeVisible();
    await expect(lignes).toHaveCount(0);
  });
});

test.describe('evaluations and titles', () => {
  test('scores, keeps the best note, then issues certificates and the diploma as PDF files', async ({
    page,
  }, testInfo) => {
    // Seven evaluations and two PDF renderings, each a real pdfmake run.
    test.setTimeout(90_000);
    await entrerDansApplication(page);
    await ouvrirEcran(page, 'formation');

    await page.getByTestId('evaluer-module1').click();
    await page.getByTestId('soumettre-quiz-formation').click();
    await expect(messageFormation(page)).toContainText(
      "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.",
    );
    await expect(page.getByTestId('quiz-formation')).toBeVisible();
    await page.getByRole('button', { name: 'Annuler' }).click();

    await passerEvaluation(page, 'module1', 3);
    await expect(messageFormation(page)).toContainText(
      'Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.',
    );
    const carte1 = page.getByTestId('formation-module1');
    await expect(carte1.locator('.dorven-badge')).toHaveText('À reprendre');
    await expect(page.getByTestId('certificat-module1')).toHaveCount(0);

    for (const id of MODULES) await passerEvaluation(page, id, id === 'module1' ? 4 : 5);
    await passerEvaluation(page, 'module1', 1);
    await expect(carte1).toContainText('Note : 16/20');
    await expect(carte1.locator('.dorven-badge')).toHaveText('Réussi');
    await expect(page.getByTestId('ecran-formation')).toContainText('5 module(s) réussi(s) sur 5');

    const [fiche] = (await lireTable(page, 'formation')).filter((f) => f['module_id'] === 'module1');
    expect(fiche).toMatchObject({ id: 'Awa::module1', apprenant_id: 'Awa', etat: 'reussi', note: 16 });
    expect(String(fiche?.['reference'])).toMatch(/^CERT-BAC-MODULE1-\d{4}$/);

    await page.getByTestId('certificat-module1').click();
    const fenetre = page.getByRole('dialog', { name: 'Titre officiel DORVEN' });
    await expect(fenetre).toContainText('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
    const certificat = page.waitForEvent('download');
    await fenetre.getByTestId('telecharger-titre-pdf').click();
    const telechargement = await certificat;
    expect(telechargement.suggestedFilename()).toBe(`Certificat-DORVEN-${String(fiche?.['reference'])}.pdf`);
    const pdfCertificat = await lirePdf(telechargement, testInfo.outputPath('certificat.pdf'));
    const texteCertificat = pdfCertificat.texte.replace(/\s+/g, ' ');
    expect(texteCertificat).toContain('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
    expect(texteCertificat).toContain('Awa');
    expect(texteCertificat).toContain('avec la note vérifiée de 16/20 (seuil requis : 14/20).');
    expect(pdfCertificat.infos).toMatch(/Pages:\s+1\b/);
    // The maker's logo, signature and stamp are SVG assets drawn onto a canvas before the PDF takes them.
    const images = execFileSync('pdfimages', ['-list', pdfCertificat.chemin], { encoding: 'utf8' });
    expect(images.split('\n').filter((ligne) => /^\s*1\s+\d+\s+image\b/.test(ligne))).toHaveLength(3);
    await fenetre.getByRole('button', { name: 'Fermer' }).click();

    await page.getByRole('button', { name: 'Ouvrir le diplôme officiel DORVEN' }).click();
    await expect(fenetre).toContainText('DIPLÔME OFFICIEL DORVEN DE FIN DE FORMATION');
    const reference = (await fenetre.locator('.dorven-doc-titre-mentions').textContent())?.match(
      /DIPL-BAC-\d{4}/,
    )?.[0];
    expect(reference).toBeDefined();
    const diplome = page.waitForEvent('download');
    await fenetre.getByTestId('telecharger-titre-pdf').click();
    const telechargementDiplome = await diplome;
    expect(telechargementDiplome.suggestedFilename()).toBe(`Diplome-DORVEN-${reference}.pdf`);
    const pdfDiplome = await lirePdf(telechargementDiplome, testInfo.outputPath('diplome.pdf'));
    const texteDiplome = pdfDiplome.texte.replace(/\s+/g, ' ');
    expect(texteDiplome).toContain('DIPLÔME OFFICIEL DORVEN DE FIN DE FORMATION');
    expect(texteDiplome).toContain("réussi avec succès l'ensemble des 5 modules");
    expect(texteDiplome).toContain(`Réf. ${reference} · Page 1 / 1`);
    await fenetre.getByRole('button', { name: 'Fermer' }).click();
    await expect(messageFormation(page)).toContainText(`Diplome-DORVEN-${reference}.pdf`);
  });

  test('two accounts on one device keep separate progress', async ({ page }) => {
    await entrerDansApplication(page);
    await ajouterCompte(page, {
      identifiant: 'jean',
      nomComplet: 'Jean Okemba',
      role: 'gestionnaire',
      pin: '654321',
    });
    await ouvrirEcran(page, 'formation');
    await passerEvaluation(page, 'module3', 5);
    await expect(page.getByTestId('ecran-formation')).toContainText('1 module(s) réussi(s) sur 5');

    await page.getByTestId('bouton-verrouiller').click();
    await entrerDansApplication(page, { identifiant: 'jean', pin: '654321' });
    await ouvrirEcran(page, 'formation');
    const ecran = page.getByTestId('ecran-formation');
    await expect(ecran).toContainText('Apprenant : Jean Okemba');
    await expect(ecran).toContainText('0 module(s) réussi(s) sur 5');
    await expect(page.getByTestId('formation-module3')).toContainText('Note : À évaluer');
  });
});

test.describe('help', () => {
  test('tabs by short name, a generated module guide that opens its module, and the start guide on reopening', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    await ouvrirEcran(page, 'aide');
    const aide = page.getByTestId('ecran-aide');
    await expect(aide.getByRole('tab')).toHaveText([
      'Prise en main',
      'Programme',
      'Révisions',
      'Annales & Notes',
      'Convocations',
      'Budget Bac',
    ]);
    await aide.getByRole('tab', { name: 'Programme' }).click();
    await expect(aide.getByTestId('aide-etape-champs')).toContainText(
      'Renseignez les champs obligatoires : Code matière, Matière Terminale, Série Bac, Coefficient',
    );
    await aide.getByRole('tab', { name: 'Révisions' }).click();
    await expect(aide.getByRole('tab', { name: 'Révisions' })).toHaveAttribute('aria-selected', 'true');
    await aide.getByRole('button', { name: 'Ouvrir Planning de révisions et fiches' }).click();
    await expect(page.getByTestId('ecran-module-module2')).toBeVisible();

    await ouvrirEcran(page, 'aide');
    await expect(aide.getByRole('tab', { name: 'Prise en main' })).toHaveAttribute('aria-selected', 'true');
    await expect(aide).toContainText('1. Travail 100 % hors ligne et données locales');
    await aide.getByRole('button', { name: 'Ouvrir la Formation' }).click();
    await expect(page.getByTestId('ecran-formation')).toBeVisible();
  });
});
