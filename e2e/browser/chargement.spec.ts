import { expect, test } from '@playwright/test';

test('la page construite se charge sans erreur de console ni violation de la politique de contenu', async ({
  page,
}) => {
  const erreurs: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error') erreurs.push(message.text());
  });
  page.on('pageerror', (erreur) => erreurs.push(erreur.message));
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      console.error(`CSP: ${e.violatedDirective} ${e.blockedURI}`);
    });
  });
  await page.goto('./');
  await expect(page.getByRole('heading', { name: 'DORVEN Préparation Bac Pro' })).toBeVisible();
  await expect(page).toHaveTitle('DORVEN Préparation Bac Pro — Application hors ligne DORVEN');
  expect(await page.evaluate(() => window.isSecureContext)).toBe(true);
  expect(erreurs).toEqual([]);
});
