import AxeBuilder from '@axe-core/playwright';
import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples, lignes } from './outils-liste';

// axe-core over the main screens, filled with the example records, in both themes: no serious or critical
// violation (contrast, names, roles, labels).

interface Ecran {
  readonly nom: string;
  ouvrir(page: Page): Promise<void>;
}

const ECRANS: readonly Ecran[] = [
  { nom: 'accueil', ouvrir: (page) => page.getByTestId('nav-accueil').click() },
  { nom: 'liste', ouvrir: (page) => page.getByTestId('nav-module3').click() },
  {
    nom: 'formulaire',
    ouvrir: async (page) => {
      await lignes(page).first().getByRole('button', { name: 'Modifier' }).click();
      await expect(page.locator('form.dorven-formulaire')).toBeVisible();
    },
  },
  {
    nom: 'fiche',
    ouvrir: async (page) => {
      await page.getByTestId('nav-module4').click();
      await lignes(page).first().getByRole('button', { name: 'Ouvrir' }).click();
      await expect(page.getByRole('heading', { name: /^Fiche / })).toBeVisible();
    },
  },
  { nom: 'objectif', ouvrir: (page) => page.getByTestId('nav-objectif').click() },
  { nom: 'equipe', ouvrir: (page) => page.getByTestId('nav-equipe').click() },
  { nom: 'journal', ouvrir: (page) => page.getByTestId('nav-journal').click() },
  {
    nom: 'parametres',
    ouvrir: (page) => page.getByRole('button', { name: 'Paramètres', exact: true }).click(),
  },
];

async function violationsGraves(page: Page): Promise<string[]> {
  const resultat = await new AxeBuilder({ page }).analyze();
  return resultat.violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

for (const theme of ['clair', 'sombre'] as const) {
  test(`thème ${theme} : aucun défaut d’accessibilité grave sur les écrans principaux`, async ({ page }) => {
    test.slow();
    await page.addInitScript((t) => localStorage.setItem('dorven-theme', t), theme);
    await page.setViewportSize({ width: 1280, height: 900 });
    await entrerDansApplication(page);
    await chargerExemples(page);
    for (const ecran of ECRANS) {
      await ecran.ouvrir(page);
      // Let the screen's lazy part and its transitions settle before measuring colours.
      await page.waitForTimeout(300);
      expect(await violationsGraves(page), `${theme} — ${ecran.nom}`).toEqual([]);
    }
  });
}
