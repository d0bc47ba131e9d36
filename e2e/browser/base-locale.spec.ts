import { expect, test } from '@playwright/test';

const MODULES = [
  'Matières, programme et chapitres',
  'Planning de révisions et fiches',
  'Annales, bacs blancs et notes',
  'Épreuves officielles et convocation',
  'Budget révisions, cours et annales',
];

test('les exemples chargés dans la base locale restent après un rechargement', async ({ page }) => {
  const erreurs: string[] = [];
  page.on('pageerror', (erreur) => erreurs.push(erreur.message));
  await page.goto('./');
  const modules = page.getByRole('list', { name: 'Modules' }).getByRole('listitem');
  await expect(modules).toHaveText(MODULES.map((nom) => new RegExp(`${nom}\\s*0$`)));

  await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
  await expect(page.getByRole('status')).toHaveText(
    'Exemples chargés : 15 enregistrements créés dans les 5 modules.',
  );
  await expect(modules).toHaveText(MODULES.map((nom) => new RegExp(`${nom}\\s*3$`)));
  await expect(page.getByRole('button', { name: 'Charger des exemples (5 modules)' })).toBeHidden();

  await page.reload();
  await expect(modules).toHaveText(MODULES.map((nom) => new RegExp(`${nom}\\s*3$`)));
  await expect(page.getByRole('button', { name: 'Charger des exemples (5 modules)' })).toBeHidden();
  expect(erreurs).toEqual([]);
});
