// Shared steps of the browser tests.
import { expect, type Page } from '@playwright/test';

export interface Entree {
  identifiant?: string;
  pin?: string;
}

/**
 * Gets past the owner's start gate: on a first start it creates the owner account with the given identifier
 * and PIN (structure defaults); on the lock screen it unlocks with that PIN; when the session is already open
 * it does nothing. Opens the page first when the tab is still blank. Returns once the application is shown.
 */
export async function entrerDansApplication(
  page: Page,
  { identifiant = 'Awa', pin = '123456' }: Entree = {},
): Promise<void> {
  if (page.url() === 'about:blank') await page.goto('./');
  const initialisation = page.getByTestId('ecran-initialisation');
  const verrouillage = page.getByTestId('ecran-connexion');
  const application = page.getByTestId('bouton-verrouiller');
  await expect(initialisation.or(verrouillage).or(application).first()).toBeVisible({ timeout: 15_000 });

  if (await initialisation.isVisible()) {
    await page.getByTestId('champ-identifiant').fill(identifiant);
    await page.getByTestId('champ-pin').fill(pin);
    await page.getByTestId('bouton-creer-proprietaire').click();
  } else if (await verrouillage.isVisible()) {
    // The account field is a free text until the accounts are read, then a list: wait until it is settled.
    await expect(page.getByTestId('bouton-deverrouiller')).toBeEnabled();
    const compte = page.getByTestId('login-identifiant');
    if ((await compte.evaluate((e) => e.tagName)) === 'SELECT') {
      // Options are valued by the stored identifier, which keeps the owner's own capitals.
      const valeurs = await compte
        .locator('option')
        .evaluateAll((options) => options.map((o) => (o as HTMLOptionElement).value));
      const cherche = identifiant.trim().toLowerCase();
      await compte.selectOption(valeurs.find((v) => v.toLowerCase() === cherche) ?? identifiant);
    } else {
      await compte.fill(identifiant);
    }
    await page.getByTestId('login-pin').fill(pin);
    await page.getByTestId('bouton-deverrouiller').click();
  }
  await expect(application).toBeVisible({ timeout: 15_000 });
}
