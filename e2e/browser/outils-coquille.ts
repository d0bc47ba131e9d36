// Steps shared by the shell's browser tests.
import { expect, type Locator, type Page } from '@playwright/test';

/** The application's back action, as the header and contextual "Retour" buttons run it. */
export async function retour(page: Page): Promise<void> {
  await page.evaluate(() => window.dispatchEvent(new Event('dorven-back')));
}

/** The side bar entry marked as the current place (side bar widths only). */
export function entreeActive(page: Page): Locator {
  return page.locator('.dorven-sidebar [aria-current="page"]');
}

/** Waits until the side bar marks `titre` (the entry's full name) as the current place. */
export async function attendreLieu(page: Page, titre: string): Promise<void> {
  await expect(entreeActive(page)).toHaveAttribute('title', titre);
}

export function barreLaterale(page: Page): Locator {
  return page.getByRole('navigation', { name: 'Navigation latérale' });
}

export function barreBas(page: Page): Locator {
  return page.getByRole('navigation', { name: 'Navigation mobile' });
}
