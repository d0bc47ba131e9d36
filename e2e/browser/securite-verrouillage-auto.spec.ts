import { expect, test } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { changerVisibilite } from './outils-securite';

const MINUTE = 60_000;

// The page's clock is Playwright's: paused after sign-in, it only moves when the test says so.
test.beforeEach(async ({ page }) => {
  await page.clock.install();
  await entrerDansApplication(page);
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
});

test("sans activité pendant 15 minutes la page se verrouille au contrôle suivant, avec la raison d'inactivité", async ({
  page,
}) => {
  await page.clock.runFor(10 * MINUTE);
  // A key press counts as activity and restarts the delay.
  await page.keyboard.press('Shift');
  await page.clock.runFor(14 * MINUTE + 50_000);
  await expect(page.getByTestId('bouton-verrouiller')).toBeVisible();

  await page.clock.runFor(25_000);
  await expect(page.getByTestId('ecran-connexion')).toBeVisible();
  await expect(page.getByTestId('connexion-sous-titre')).toHaveText(
    "Verrouillage automatique après 15 minutes d'inactivité.",
  );
  expect(await page.evaluate(() => sessionStorage.getItem('dorven-session-uid'))).toBeNull();
});

test('16 minutes en arrière-plan verrouillent au retour ; 10 minutes ne verrouillent pas', async ({
  page,
}) => {
  await changerVisibilite(page, 'hidden');
  // The system time jumps without firing timers, as for a window whose timers were suspended.
  await page.clock.setSystemTime((await page.evaluate(() => Date.now())) + 10 * MINUTE);
  await changerVisibilite(page, 'visible');
  await expect(page.getByTestId('bouton-verrouiller')).toBeVisible();

  await page.mouse.click(5, 5);
  await changerVisibilite(page, 'hidden');
  await page.clock.setSystemTime((await page.evaluate(() => Date.now())) + 16 * MINUTE);
  await changerVisibilite(page, 'visible');
  await expect(page.getByTestId('ecran-connexion')).toBeVisible();
  await expect(page.getByTestId('connexion-sous-titre')).toHaveText(
    'Verrouillage automatique après 15 minutes en arrière-plan.',
  );
});

test('un verrouillage automatique ferme le dialogue ouvert et le déverrouillage rouvre le tableau de bord', async ({
  page,
}) => {
  await page.getByRole('button', { name: 'Paramètres', exact: true }).click();
  await page.getByTestId('btn-exporter-sauvegarde').click();
  await page.getByTestId('input-phrase-sauvegarde').fill('phrase en cours');
  await page.clock.runFor(15 * MINUTE + 15_000);
  await expect(page.getByTestId('ecran-connexion')).toBeVisible();
  await expect(page.getByRole('dialog')).toHaveCount(0);

  await entrerDansApplication(page);
  await expect(page.getByRole('heading', { name: /^Tableau de bord/ })).toBeVisible();
  await expect(page.getByTestId('btn-exporter-sauvegarde')).toHaveCount(0);
});
