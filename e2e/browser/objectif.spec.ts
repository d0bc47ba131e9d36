import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples, ouvrirModule } from './outils-liste';

// The objective screen and the dashboard countdown over the real local database, without any reload.

const COMPTE_A_REBOURS =
  'J-37 · Inscription officielle au Baccalauréat unique + timbre + photos · 20/01/2027 · Secrétariat Lycée Central';

async function ajouterNote(page: Page, matiere: string, note: string, visee: string): Promise<void> {
  await page.getByTestId('nav-module3').click();
  await page.getByRole('button', { name: 'Ajouter Sujet / Bac blanc' }).click();
  const formulaire = page.locator('form.dorven-formulaire');
  await expect(formulaire).toBeVisible();
  await formulaire.locator('#f-code_matiere').fill(matiere);
  await formulaire.locator('#f-intitule_sujet').fill('2e Bac Blanc — Physique-Chimie');
  await formulaire.locator('#f-note_obtenue').fill(note);
  await formulaire.locator('#f-note_visee').fill(visee);
  await formulaire.locator('#f-temps_compose').fill('180');
  await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
  await expect(
    page.getByRole('status').filter({ hasText: 'Enregistrement créé avec succès.' }),
  ).toBeVisible();
}

test.describe('objectif Bac', () => {
  test.use({ viewport: { width: 1280, height: 900 } });

  test('la moyenne prévue suit les notes ajoutées sans rechargement, et l’accueil compte les jours jusqu’à la prochaine épreuve', async ({
    page,
  }) => {
    await page.clock.setFixedTime(new Date(2026, 11, 14, 10, 0, 0));
    await entrerDansApplication(page);
    await expect(page.getByTestId('compte-a-rebours')).toHaveCount(0);
    await chargerExemples(page);

    await expect(page.getByTestId('compte-a-rebours')).toHaveText(COMPTE_A_REBOURS);
    await expect(page.getByTestId('accueil-objectif')).toContainText(
      'Moyenne prévue : 13,50 /20 · Assez bien',
    );

    await page.getByTestId('accueil-objectif').click();
    const ecran = page.getByTestId('ecran-objectif');
    await expect(ecran.getByTestId('objectif-moyenne')).toHaveText('13,50');
    await expect(ecran.getByTestId('objectif-mention')).toHaveText('Assez bien');
    await expect(ecran.getByTestId('objectif-visee')).toContainText('14,67 /20');
    await expect(ecran.getByTestId('objectif-necessaires')).toContainText('aucune matière à viser');
    // Each curve is described for screen readers, and its marks are in a table beside it.
    await expect(
      ecran.getByRole('img', {
        name: /^Progression en Sciences Physiques et Chimie : 11,00 le 26\/11\/2026/,
      }),
    ).toBeVisible();

    // (4 × 13.5 + 4 × (11 + 17) / 2 + 4 × 16) / 12 = 14.5
    await ajouterNote(page, 'MAT-BAC-002', '17', '14');
    await page.getByTestId('nav-objectif').click();
    await expect(ecran.getByTestId('objectif-moyenne')).toHaveText('14,50');
    await expect(ecran.getByTestId('objectif-mention')).toHaveText('Bien');
    await expect(
      ecran.getByTestId('objectif-matieres').getByRole('row', { name: /Sciences Physiques/ }),
    ).toContainText('14,00');

    // A mark outside 0–20 changes nothing and is listed to be corrected.
    await ajouterNote(page, 'MAT-BAC-001', '35', '15');
    await page.getByTestId('nav-objectif').click();
    await expect(ecran.getByTestId('objectif-moyenne')).toHaveText('14,50');
    await expect(ecran.getByTestId('objectif-a-corriger')).toContainText(
      '« 35 » : une note de 0 à 20 est attendue.',
    );

    await page.getByTestId('nav-accueil').click();
    await expect(page.getByTestId('accueil-objectif')).toContainText('Moyenne prévue : 14,50 /20 · Bien');
    await expect(page.getByTestId('compte-a-rebours')).toHaveText(COMPTE_A_REBOURS);
  });

  test('la liste des épreuves s’enregistre en calendrier .ics', async ({ page }) => {
    await page.clock.setFixedTime(new Date(2026, 11, 14, 10, 0, 0));
    await entrerDansApplication(page);
    await chargerExemples(page);
    await ouvrirModule(page, 'module4');
    const telechargement = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Calendrier (.ics)' }).click();
    const fichier = await telechargement;
    expect(fichier.suggestedFilename()).toBe('calendrier-module4-14-12-2026.ics');
    const contenu = await fichier.createReadStream().then(async (flux) => {
      const morceaux: Buffer[] = [];
      for await (const morceau of flux) morceaux.push(morceau as Buffer);
      return Buffer.concat(morceaux).toString('utf8');
    });
    expect(contenu.match(/BEGIN:VEVENT/g)).toHaveLength(3);
    expect(contenu).toContain('DTSTART;VALUE=DATE:20270615\r\n');
    await expect(page.getByRole('status').filter({ hasText: '(3 événements)' })).toBeVisible();
  });
});
