import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { lireTable } from './outils-securite';

async function ouvrirParametres(page: Page): Promise<void> {
  await page.getByRole('banner').getByRole('button', { name: 'Paramètres' }).click();
  await expect(page.getByTestId('ecran-parametres')).toBeVisible();
}

function proprieteRacine(page: Page, nom: string): Promise<string> {
  return page.evaluate((n) => getComputedStyle(document.documentElement).getPropertyValue(n).trim(), nom);
}

test.describe('sur ordinateur', () => {
  test.use({ viewport: { width: 1280, height: 900 } });

  test('le tableau de bord charge les exemples : 15 au total et 3 par module', async ({ page }) => {
    await entrerDansApplication(page);
    await expect(page.getByRole('heading', { name: 'Tableau de bord — Mon Entreprise' })).toBeVisible();
    await expect(page.getByText('République du Congo · FCFA · Session : Awa (Propriétaire)')).toBeVisible();
    await expect(page.locator('.dorven-kpi-label')).toHaveText(['Total enregistrements', 'Modules intégrés']);
    await expect(page.getByRole('heading', { name: 'Accès rapide aux cinq modules' })).toBeVisible();

    await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
    await expect(page.getByTestId('kpi-total')).toHaveText('15');
    await expect(page.locator('.dorven-accueil-module .dorven-badge')).toHaveText(['3', '3', '3', '3', '3']);
    await expect(page.getByRole('button', { name: 'Charger des exemples (5 modules)' })).toBeHidden();

    await page.getByTestId('accueil-module3').click();
    await expect(page.getByTestId('ecran-module-module3')).toBeVisible();
  });

  test('le nom saisi change le titre du tableau de bord à l’instant, et n’est gardé qu’enregistré', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    await ouvrirParametres(page);
    const entreprise = page.getByLabel('Entreprise *');
    await entreprise.fill('Lycée Awa');
    await page.getByRole('button', { name: 'Accueil', exact: true }).click();
    await expect(page.getByRole('heading', { name: 'Tableau de bord — Lycée Awa' })).toBeVisible();

    await page.reload();
    await entrerDansApplication(page);
    await expect(page.getByRole('heading', { name: 'Tableau de bord — Mon Entreprise' })).toBeVisible();

    await ouvrirParametres(page);
    await entreprise.fill('Lycée Awa');
    await page.getByRole('button', { name: "Enregistrer l'identité" }).click();
    await expect(page.getByRole('status')).toHaveText(/Identité et préférences documentaires enregistrées\./);
    await page.getByRole('status').getByRole('button', { name: 'Fermer' }).click();
    await expect(page.getByRole('status')).toBeHidden();
    const journal = await lireTable<{ action: string; cible: string; details: string }>(page, 'journal');
    expect(journal.filter((e) => e.action === 'MAJ_PARAMETRES')).toMatchObject([
      { cible: 'structure', details: 'Lycée Awa' },
    ]);

    await page.reload();
    await entrerDansApplication(page);
    await expect(page.getByRole('heading', { name: 'Tableau de bord — Lycée Awa' })).toBeVisible();
  });

  test('le pays réécrit la devise et les mentions ; en RDC chaque montant se lit en CDF', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
    await ouvrirParametres(page);
    const mentions = page.getByLabel('Mentions en-tête A4');
    const pays = page.getByLabel('Pays & devise');
    await expect(pays.locator('option')).toHaveCount(13);
    await expect(pays.locator('option:checked')).toHaveText('République du Congo (+242 — FCFA)');

    await mentions.fill('Mes propres mentions');
    await pays.selectOption({ label: 'Sénégal (+221 — FCFA)' });
    await expect(mentions).toHaveValue('Sénégal\nDevise : FCFA (XOF)');

    await pays.selectOption({ label: 'République démocratique du Congo (+243 — CDF)' });
    await expect(mentions).toHaveValue('République démocratique du Congo\nDevise : CDF (CDF)');
    await page.getByRole('button', { name: "Enregistrer l'identité" }).click();
    await expect(page.getByRole('status')).toContainText(
      'Identité et préférences documentaires enregistrées.',
    );

    await page.getByRole('button', { name: 'Accueil', exact: true }).click();
    await expect(page.getByText('République démocratique du Congo · CDF · Session :')).toBeVisible();
    for (const id of ['module1', 'module4', 'module5']) {
      await page.getByTestId(`accueil-${id}`).click();
      const ecran = page.getByTestId(`ecran-module-${id}`);
      await expect(ecran).toBeVisible();
      await expect(ecran.getByText(/CDF/).first()).toBeVisible();
      await expect(ecran).not.toContainText('FCFA');
      await page.getByRole('button', { name: 'Accueil', exact: true }).click();
    }
  });

  test('des métriques enregistrées à 70 et 1 sont appliquées à 56 et 2', async ({ page }) => {
    await page.addInitScript(() => {
      localStorage.setItem(
        'dorven-form-affichage',
        JSON.stringify({
          hauteurChampPx: 70,
          espacementLibellePx: 1,
          personnaliseParUtilisateur: true,
          versionSchema: 2,
        }),
      );
    });
    await entrerDansApplication(page);
    await expect.poll(() => proprieteRacine(page, '--dorven-field-height')).toBe('56px');
    expect(await proprieteRacine(page, '--dorven-label-gap')).toBe('2px');

    await ouvrirParametres(page);
    await expect(page.getByText('Hauteur (56 px)')).toBeVisible();
    await expect(page.getByText('Écart libellé (2 px)')).toBeVisible();
    await expect(page.getByLabel('Exemple de libellé')).toHaveCSS('height', '56px');

    const hauteur = page.getByRole('slider', { name: /^Hauteur/ });
    await hauteur.focus();
    await page.keyboard.press('ArrowLeft');
    await expect(page.getByText('Hauteur (55 px)')).toBeVisible();
    expect(await proprieteRacine(page, '--dorven-field-height')).toBe('55px');
    await page.getByRole('button', { name: 'Rétablir les valeurs par défaut' }).click();
    await expect(page.getByText('Hauteur (44 px)')).toBeVisible();
    await expect(page.getByText('Écart libellé (8 px)')).toBeVisible();
  });

  test('générer puis effacer les exemples donne leur nombre, même quand il n’y en a aucun', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    await ouvrirParametres(page);
    await page.getByRole('button', { name: 'Effacer les exemples' }).click();
    await expect(page.getByRole('status')).toContainText(
      '0 exemples supprimés (vos fiches réelles sont préservées).',
    );
    await page.getByRole('button', { name: 'Générer des exemples' }).click();
    await expect(page.getByRole('status')).toContainText('15 exemples créés.');
    await page.getByRole('button', { name: 'Accueil', exact: true }).click();
    await expect(page.getByTestId('kpi-total')).toHaveText('15');
    await ouvrirParametres(page);
    await page.getByRole('button', { name: 'Effacer les exemples' }).click();
    await expect(page.getByRole('status')).toContainText(
      '15 exemples supprimés (vos fiches réelles sont préservées).',
    );
  });
});

test.describe('sur un téléphone', () => {
  test.use({ viewport: { width: 390, height: 800 }, hasTouch: true });

  test('le tableau de bord montre pays, devise et session en deux puces', async ({ page }) => {
    await entrerDansApplication(page);
    await expect(page.locator('.dorven-accueil-puces .dorven-chip')).toHaveText([
      'République du Congo · FCFA',
      'Awa (Propriétaire)',
    ]);
    await expect(page.locator('.dorven-accueil-session')).toBeHidden();
    await expect(page.locator('.dorven-accueil-module-nom:visible')).toHaveText([
      'Programme',
      'Révisions',
      'Annales & Notes',
      'Convocations',
      'Budget Bac',
    ]);
  });

  test('un téléphone qui gardait 44 et 8 passe à 40 et 2', async ({ page }) => {
    await page.addInitScript(() => {
      if (sessionStorage.getItem('essai-deja-prepare')) return;
      sessionStorage.setItem('essai-deja-prepare', '1');
      localStorage.setItem(
        'dorven-form-affichage-android',
        JSON.stringify({
          hauteurChampPx: 44,
          espacementLibellePx: 8,
          personnaliseParUtilisateur: false,
          versionSchema: 2,
        }),
      );
    });
    await entrerDansApplication(page);
    await expect.poll(() => proprieteRacine(page, '--dorven-field-height')).toBe('40px');
    expect(await proprieteRacine(page, '--dorven-label-gap')).toBe('2px');
    const stocke = await page.evaluate(() =>
      JSON.parse(localStorage.getItem('dorven-form-affichage-android') ?? ''),
    );
    expect(stocke).toEqual({
      hauteurChampPx: 40,
      espacementLibellePx: 2,
      personnaliseParUtilisateur: false,
      versionSchema: 2,
    });

    await page.getByTestId('btn-nav-plus').click();
    await page.getByRole('button', { name: 'Paramètres' }).click();
    await expect(page.getByText('Hauteur (40 dp)')).toBeVisible();
    await expect(page.getByRole('button', { name: 'Rétablir par défaut (40 dp / 2 dp)' })).toBeVisible();
    await expect(
      page.getByRole('navigation', { name: 'Sections des paramètres' }).getByRole('button'),
    ).toHaveText(['Identité', 'Visuels A4', 'Orientation', 'Affichage', 'Rappels']);
  });
});
