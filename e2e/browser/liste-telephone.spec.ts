import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples, colonne, compteur, entrerEnLecteur, lignes, ouvrirModule } from './outils-liste';

test.use({ viewport: { width: 375, height: 800 }, hasTouch: true, isMobile: true });

function table(page: Page) {
  return page.locator('table.dorven-table-mobile');
}

test.beforeEach(async ({ page }) => {
  await entrerDansApplication(page);
  await chargerExemples(page);
});

test('le tableau du téléphone montre trois colonnes courtes et le total des montants', async ({ page }) => {
  await ouvrirModule(page, 'module1');
  await expect(table(page).locator('thead th')).toHaveText(['', 'Code matière', 'Matière', 'Coût', '⋮']);
  await expect(table(page).getByRole('columnheader', { name: 'Actions' })).toBeVisible();
  await expect
    .poll(() => colonne(page, 3))
    .toEqual(['9\u00a0500 FCFA', '8\u00a0000 FCFA', '6\u00a0500 FCFA']);
  await expect(table(page).locator('tfoot td')).toHaveText(['', 'Total (3)', '', '24\u00a0000 FCFA', '']);

  // Sorting by the short header marks the direction with an arrow.
  await table(page).getByRole('button', { name: 'Coût' }).click();
  await expect(table(page).getByRole('button', { name: 'Coût ▲' })).toBeVisible();
  await expect.poll(() => colonne(page, 1)).toEqual(['MAT-BAC-003', 'MAT-BAC-002', 'MAT-BAC-001']);

  // A module without amount column has no footer.
  await page
    .getByRole('navigation', { name: 'Navigation mobile' })
    .getByRole('button', { name: 'Révisions' })
    .click();
  await expect(page.getByTestId('ecran-module-module2')).toBeVisible();
  await expect(table(page).locator('thead th')).toHaveText([
    '',
    'Réf. séance',
    'Date ▲',
    'Code matière',
    '⋮',
  ]);
  await expect(table(page).locator('tfoot')).toHaveCount(0);
});

test('le menu d’une ligne ouvre la fiche, la modification ou la suppression, puis se referme', async ({
  page,
}) => {
  await ouvrirModule(page, 'module1');
  const menu = page.getByRole('dialog', { name: 'Actions — MAT-BAC-002' });
  await page.getByRole('button', { name: 'Actions pour MAT-BAC-002' }).click();
  await expect(menu).toBeVisible();
  await menu.getByRole('button', { name: 'Fermer' }).click();
  await expect(menu).toHaveCount(0);

  await page.getByRole('button', { name: 'Actions pour MAT-BAC-002' }).click();
  await expect(menu.getByRole('button')).toHaveText([
    'Retour',
    'Fermer',
    'Ouvrir la fiche détaillée',
    "Modifier l'enregistrement",
    'Consulter / PDF A4 interne',
    'Imprimer A4',
    'Supprimer',
  ]);
  // The record sheet opens in the internal viewer; closing it leaves the phone list as it was.
  await page.getByTestId('action-pdf-ligne-module1').click();
  await expect(menu).toHaveCount(0);
  const visionneuse = page.getByRole('dialog', { name: 'Visualiseur PDF A4 : Matière / Chapitre Bac' });
  await expect(visionneuse.getByTestId('apercu-feuille-a4')).toContainText('MAT-BAC-002');
  await visionneuse.getByTestId('doc-btn-retour').click();
  await expect(visionneuse).toHaveCount(0);

  await page.getByRole('button', { name: 'Actions pour MAT-BAC-002' }).click();
  await menu.getByRole('button', { name: 'Supprimer' }).click();
  await expect(menu).toHaveCount(0);
  const confirmation = page.getByRole('alertdialog', { name: 'Confirmer la suppression' });
  await expect(confirmation).toContainText('MAT-BAC-002');
  await confirmation.getByRole('button', { name: 'Annuler' }).click();

  // A tap on a data cell opens the record sheet.
  await lignes(page).first().locator('td:nth-child(3)').click();
  await expect(page.getByTestId('ecran-module-module1')).toHaveAttribute('data-vue', 'fiche');
});

test('les outils sont dans un tiroir et le mode alignement montre le tableau large', async ({ page }) => {
  await ouvrirModule(page, 'module1');
  await page.getByRole('button', { name: 'Outils ▾' }).click();
  await expect(page.getByRole('button', { name: 'Outils ▴' })).toBeVisible();
  await page.getByRole('button', { name: 'Alignement' }).click();
  await expect(page.getByRole('button', { name: 'Outils ▾' })).toBeVisible();
  await expect(page.getByRole('toolbar', { name: 'Alignement des cellules' })).toContainText(
    'Ligne 1 · Code matière',
  );
  await expect(page.locator('table.dorven-table-liste')).toBeVisible();
  await expect(table(page)).toHaveCount(0);
});

test('un lecteur voit la liste en lecture seule', async ({ page }) => {
  await entrerEnLecteur(page);
  await ouvrirModule(page, 'module1');
  await expect(compteur(page)).toHaveText('3 éléments (exemples) · Lecture seule');
  await expect(page.getByRole('button', { name: /^Ajouter/ })).toHaveCount(0);

  await page.getByRole('button', { name: 'Actions pour MAT-BAC-001' }).click();
  const menu = page.getByRole('dialog', { name: 'Actions — MAT-BAC-001' });
  await expect(menu.getByRole('button', { name: 'Ouvrir la fiche détaillée' })).toBeVisible();
  await expect(menu.getByRole('button', { name: /Modifier|Supprimer/ })).toHaveCount(0);
  // A press outside the menu closes it.
  await page.mouse.click(180, 40);
  await expect(menu).toHaveCount(0);
});
