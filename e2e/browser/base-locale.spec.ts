import { expect, test } from '@playwright/test';
import { entrerDansApplication } from './outils';

const MODULES = ['module1', 'module2', 'module3', 'module4', 'module5'];

test('les exemples chargés dans la base locale restent après un rechargement', async ({ page }) => {
  const erreurs: string[] = [];
  page.on('pageerror', (erreur) => erreurs.push(erreur.message));
  await entrerDansApplication(page);
  const badges = page.locator('.dorven-accueil-module .dorven-badge');
  const charger = page.getByRole('button', { name: 'Charger des exemples (5 modules)' });
  await expect(badges).toHaveText(MODULES.map(() => '0'));

  await charger.click();
  await expect(page.getByTestId('kpi-total')).toHaveText('15');
  await expect(badges).toHaveText(MODULES.map(() => '3'));
  await expect(charger).toBeHidden();

  // The session survives a reload inside the same window, and the records the database.
  await page.reload();
  await expect(page.getByTestId('kpi-total')).toHaveText('15');
  await expect(badges).toHaveText(MODULES.map(() => '3'));
  await expect(charger).toBeHidden();
  expect(erreurs).toEqual([]);
});
