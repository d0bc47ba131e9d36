import AxeBuilder from '@axe-core/playwright';
import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { creer, installerFauxHote } from './outils-equipe';
import { chargerExemples, lignes } from './outils-liste';

// axe-core over every screen, filled with the example records, in both themes, on a desktop and on a phone: no
// serious or critical violation (contrast, names, roles, labels).

interface Ecran {
  readonly nom: string;
  /** The entry that opens it: the side bar's test id on a desktop, the modules menu's name on a phone. */
  readonly nav: string | null;
  readonly menu: string | null;
  /** Waits until the screen shows its content, lazy parts included (and opens it, for a screen reached inside another). */
  montrer(page: Page): Promise<void>;
}

const montre = (page: Page, testId: string) => expect(page.getByTestId(testId)).toBeVisible();

const ECRANS: readonly Ecran[] = [
  {
    nom: 'accueil',
    nav: 'nav-accueil',
    menu: 'Tableau de bord',
    montrer: (p) => montre(p, 'accueil-module1'),
  },
  {
    nom: 'liste',
    nav: 'nav-module3',
    menu: 'Annales, bacs blancs et notes',
    montrer: async (page) => {
      await montre(page, 'ecran-module-module3');
      await expect(lignes(page).first()).toBeVisible();
    },
  },
  {
    nom: 'formulaire',
    nav: null,
    menu: null,
    montrer: async (page) => {
      const ligne = lignes(page).first();
      const modifier = ligne.getByRole('button', { name: 'Modifier' });
      // A phone row keeps its actions in a menu.
      if (!(await modifier.isVisible())) await ligne.getByRole('button', { name: /^Actions pour/ }).click();
      await page.getByRole('button', { name: 'Modifier' }).first().click();
      await expect(page.locator('form.dorven-formulaire')).toBeVisible();
    },
  },
  {
    nom: 'fiche',
    nav: 'nav-module4',
    menu: 'Épreuves officielles et convocation',
    montrer: async (page) => {
      const ligne = lignes(page).first();
      const ouvrir = ligne.getByRole('button', { name: 'Ouvrir' });
      if (await ouvrir.isVisible()) await ouvrir.click();
      else {
        await ligne.getByRole('button', { name: /^Actions pour/ }).click();
        await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
      }
      await expect(page.getByRole('heading', { name: /^Fiche / })).toBeVisible();
    },
  },
  { nom: 'objectif', nav: 'nav-objectif', menu: 'Objectif Bac', montrer: (p) => montre(p, 'ecran-objectif') },
  { nom: 'semaine', nav: 'nav-semaine', menu: 'Ma semaine', montrer: (p) => montre(p, 'ecran-semaine') },
  { nom: 'equipe', nav: 'nav-equipe', menu: 'Équipe & Wi-Fi', montrer: (p) => montre(p, 'ecran-equipe') },
  { nom: 'journal', nav: 'nav-journal', menu: 'Journal SHA-256', montrer: (p) => montre(p, 'ecran-journal') },
  { nom: 'formation', nav: 'nav-formation', menu: 'Formation', montrer: (p) => montre(p, 'ecran-formation') },
  { nom: 'aide', nav: 'nav-aide', menu: 'Aide interactive', montrer: (p) => montre(p, 'ecran-aide') },
  { nom: 'apropos', nav: 'nav-apropos', menu: 'À propos', montrer: (p) => montre(p, 'ecran-apropos') },
  {
    nom: 'parametres',
    nav: null,
    menu: 'Paramètres',
    // The documents' cards are fetched on first use.
    montrer: (p) => montre(p, 'bloc-orientation-parametres'),
  },
];

async function ouvrir(page: Page, ecran: Ecran, telephone: boolean): Promise<void> {
  if (telephone && ecran.menu) {
    await page.getByRole('button', { name: 'Menu principal' }).click();
    await page
      .getByRole('navigation', { name: 'Menu des modules' })
      .getByRole('button', { name: ecran.menu, exact: true })
      .click();
  } else if (ecran.nav) {
    await page.getByTestId(ecran.nav).click();
  } else if (ecran.nom === 'parametres') {
    await page.getByRole('button', { name: 'Paramètres', exact: true }).click();
  }
  await ecran.montrer(page);
}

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

for (const [largeur, hauteur] of [
  [1280, 900],
  [375, 800],
] as const) {
  for (const theme of ['clair', 'sombre'] as const) {
    test(`${largeur} px, thème ${theme} : aucun défaut d’accessibilité grave sur chaque écran`, async ({
      page,
    }) => {
      test.slow();
      await page.addInitScript((t) => localStorage.setItem('dorven-theme', t), theme);
      await page.setViewportSize({ width: largeur, height: hauteur });
      await entrerDansApplication(page);
      await chargerExemples(page);
      for (const ecran of ECRANS) {
        await ouvrir(page, ecran, largeur < 768);
        // The theme measured is the one asked for, on every screen.
        await expect(page.locator('html')).toHaveAttribute('data-theme', theme);
        await transitionsFinies(page);
        expect(await violationsGraves(page), `${largeur} px, ${theme} — ${ecran.nom}`).toEqual([]);
      }
    });
  }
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
