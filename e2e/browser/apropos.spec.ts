// The "À propos" screen names every third-party package the built page carries, with its licence text.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { expect, test } from '@playwright/test';
import { entrerDansApplication } from './outils';

test('lists each third-party package of the build with its licence text', async ({ page }) => {
  const liste = JSON.parse(
    readFileSync(resolve(import.meta.dirname, '../../dist/licences/tierces.json'), 'utf8'),
  ) as { nom: string }[];
  const noms = liste.map((l) => l.nom);
  for (const attendu of ['react', 'react-dom', 'dexie', 'pdfmake', 'Inter', 'Roboto']) {
    expect(noms).toContain(attendu);
  }

  await entrerDansApplication(page);
  await page.getByTestId('nav-apropos').click();
  const section = page.getByTestId('licences-tierces');
  await expect(section.getByRole('heading', { name: 'Logiciels tiers et licences' })).toBeVisible();
  await expect(section.locator('li')).toHaveCount(liste.length);
  const dexie = section.locator('li', { hasText: /^dexie\s/ });
  await expect(dexie.locator('summary')).toContainText('Apache-2.0');
  await dexie.locator('summary').click();
  await expect(dexie.locator('pre')).toContainText('Apache License');
  const inter = section.locator('li', { hasText: /^Inter\s/ });
  await inter.locator('summary').click();
  await expect(inter.locator('pre')).toContainText('SIL OPEN FONT LICENSE');
});
