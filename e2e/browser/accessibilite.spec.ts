import AxeBuilder from '@axe-core/playwright';
import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { creer, installerFauxHote } from './outils-equipe';
import { chargerExemples, lignes } from './outils-liste';

// axe-core over the main screens, filled with the example records, in both themes: no serious or critical
// violation (contrast, names, roles, labels).

interface Ecran {
  readonly nom: string;
  /** Opens the screen and waits until it shows its content, lazy parts included. */
  ouvrir(page: Page): Promise<void>;
}

const montre = (page: Page, testId: string) => expect(page.getByTestId(testId)).toBeVisible();

const ECRANS: readonly Ecran[] = [
  {
    nom: 'accueil',
    ouvrir: async (page) => {
      await page.getByTestId('nav-accueil').click();
      await montre(page, 'accueil-module1');
    },
  },
  {
    nom: 'liste',
    ouvrir: async (page) => {
      await page.getByTestId('nav-module3').click();
      await montre(page, 'ecran-module-module3');
      await expect(lignes(page).first()).toBeVisible();
    },
  },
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
  {
    nom: 'objectif',
    ouvrir: async (page) => {
      await page.getByTestId('nav-objectif').click();
      await montre(page, 'ecran-objectif');
    },
  },
  {
    nom: 'equipe',
    ouvrir: async (page) => {
      await page.getByTestId('nav-equipe').click();
      await montre(page, 'ecran-equipe');
    },
  },
  {
    nom: 'journal',
    ouvrir: async (page) => {
      await page.getByTestId('nav-journal').click();
      await montre(page, 'ecran-journal');
    },
  },
  {
    nom: 'parametres',
    ouvrir: async (page) => {
      await page.getByRole('button', { name: 'Paramètres', exact: true }).click();
      // The documents' cards are fetched on first use.
      await montre(page, 'bloc-orientation-parametres');
    },
  },
];

/** Colours are measured once no finite animation or transition is still running. */
async function transitionsFinies(page: Page): Promise<void> {
  await expect
    .poll(() =>
      page.evaluate(
        () =>
          document
            .getAnimations()
            .filter((a) => a.playState === 'running' && a.effect?.getTiming().iterations !== Infinity).length,
      ),
    )
    .toBe(0);
}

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
      // The theme measured is the one asked for, on every screen.
      await expect(page.locator('html')).toHaveAttribute('data-theme', theme);
      await transitionsFinies(page);
      expect(await violationsGraves(page), `${theme} — ${ecran.nom}`).toEqual([]);
    }
  });
}

/** Opens an entry of the phone's "Plus" menu. */
async function ouvrirParPlus(page: Page, entree: string): Promise<void> {
  await page.getByTestId('btn-nav-plus').click();
  await page.getByRole('navigation', { name: 'Menu Plus' }).getByRole('button', { name: entree }).click();
}

for (const theme of ['clair', 'sombre'] as const) {
  test(`thème ${theme}, téléphone de 375 px : la visionneuse et l’invitation d’équipe sont sans défaut grave`, async ({
    page,
  }) => {
    test.slow();
    await installerFauxHote(page);
    await page.addInitScript((t) => localStorage.setItem('dorven-theme', t), theme);
    await page.setViewportSize({ width: 375, height: 800 });
    await entrerDansApplication(page);
    await chargerExemples(page);

    await page.getByTestId('accueil-module1').click();
    await page.getByRole('button', { name: 'Actions pour MAT-BAC-001' }).click();
    await page.getByTestId('action-pdf-ligne-module1').click();
    const visionneuse = page.getByTestId('visualiseur-a4-interne');
    await expect(visionneuse.getByTestId('apercu-feuille-a4')).toBeVisible();
    await transitionsFinies(page);
    expect(await violationsGraves(page), `${theme} — visionneuse`).toEqual([]);
    await visionneuse.getByTestId('doc-btn-retour').click();
    await expect(visionneuse).toHaveCount(0);

    await ouvrirParPlus(page, 'Équipe & Wi-Fi');
    await page.getByTestId('btn-toggle-wifi').click();
    await creer(page, 'Awa Tuteur', 'tuteur1', 'secret1', '123456');
    await expect(page.getByTestId('bloc-invitation')).toBeVisible();
    await expect(page.locator('html')).toHaveAttribute('data-theme', theme);
    await transitionsFinies(page);
    expect(await violationsGraves(page), `${theme} — invitation`).toEqual([]);
  });
}
