import { expect, test } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { barreBas, barreLaterale } from './outils-coquille';

test.describe('sur un téléphone', () => {
  test.use({ viewport: { width: 375, height: 760 }, hasTouch: true });

  test('la barre du bas propose trois modules et « Plus », qui ouvre les autres modules et les outils', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    await expect(barreBas(page).getByRole('button')).toHaveText([
      'Programme',
      'Révisions',
      'Annales & Notes',
      'Plus',
    ]);
    await expect(barreLaterale(page)).toBeHidden();

    const plus = page.getByTestId('btn-nav-plus');
    await plus.click();
    await expect(plus).toHaveAttribute('aria-expanded', 'true');
    const menu = page.getByRole('navigation', { name: 'Menu Plus' });
    await expect(menu.locator('.dorven-menu-section')).toHaveText([
      'Autres modules',
      'Administration & Outils',
      'Affichage & Session',
    ]);
    await expect(menu.getByRole('button')).toHaveText([
      'Épreuves officielles et convocation',
      'Budget révisions, cours et annales',
      'Tableau de bord',
      'Objectif Bac',
      'Ma semaine',
      'Paramètres',
      'Équipe & Wi-Fi',
      'Audit SHA-256',
      'Formation',
      'Aide',
      'À propos',
      'Mode sombre',
      'Verrouiller',
    ]);
    // "Plus" and the modules menu close each other.
    await page.getByRole('button', { name: 'Menu principal' }).click();
    await expect(menu).toBeHidden();
    await expect(page.getByRole('navigation', { name: 'Menu des modules' })).toBeVisible();
    await page.getByTestId('btn-nav-plus').click();
    await expect(page.getByRole('navigation', { name: 'Menu des modules' })).toBeHidden();

    // A press beside the menu closes it.
    await page.mouse.click(20, 200);
    await expect(menu).toBeHidden();
    await page.getByTestId('btn-nav-plus').click();
    await menu.getByRole('button', { name: 'Budget révisions, cours et annales' }).click();
    await expect(menu).toBeHidden();
    await expect(page.getByTestId('ecran-module-module5')).toBeVisible();
  });

  test('la barre du bas disparaît hors de la liste et sur les écrans qui ont leur barre contextuelle', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    const barre = barreBas(page);
    await barre.getByRole('button', { name: 'Révisions' }).click();
    await expect(barre.getByRole('button', { name: 'Révisions' })).toHaveAttribute('aria-current', 'page');
    await page.getByRole('button', { name: 'Ajouter Séance de révision' }).click();
    await expect(barre).toBeHidden();

    await page.getByRole('button', { name: 'Menu principal' }).click();
    await page
      .getByRole('navigation', { name: 'Menu des modules' })
      .getByRole('button', { name: 'Paramètres' })
      .click();
    await expect(barre).toBeHidden();
    const contexte = page.locator('.dorven-contextbar');
    await expect(contexte).toContainText('Paramètres');
    await contexte.getByRole('button', { name: 'Accueil' }).click();
    await expect(page.getByRole('heading', { name: /^Tableau de bord — / })).toBeVisible();
    await expect(barre).toBeVisible();
  });

  test('le titre de l’en-tête est ajusté à la largeur du téléphone', async ({ page }) => {
    await page.setViewportSize({ width: 320, height: 700 });
    await entrerDansApplication(page);
    const titre = page.locator('.dorven-header-title');
    await expect
      .poll(() =>
        titre.evaluate((t) => t.scrollWidth <= t.clientWidth || parseFloat(t.style.fontSize) === 10),
      )
      .toBe(true);
    expect(parseFloat(await titre.evaluate((t) => t.style.fontSize))).toBeLessThan(16.5);
    await page.setViewportSize({ width: 1024, height: 700 });
    await expect.poll(() => titre.evaluate((t) => t.style.fontSize)).toBe('');
  });
});

test('à 639 px la barre du bas remplace la barre latérale, à 640 px c’est l’inverse', async ({ page }) => {
  await page.setViewportSize({ width: 639, height: 800 });
  await entrerDansApplication(page);
  const retourEnTete = page.getByRole('banner').getByRole('button', { name: 'Retour' });
  await page.getByTestId('accueil-module1').click();
  await expect(barreBas(page)).toBeVisible();
  await expect(barreLaterale(page)).toBeHidden();
  await expect(retourEnTete).toBeHidden();

  await page.setViewportSize({ width: 640, height: 800 });
  await expect(barreBas(page)).toBeHidden();
  await expect(barreLaterale(page)).toBeVisible();
  // Tablet widths show the short names and the header back button.
  await expect(retourEnTete).toBeVisible();
  await expect(barreLaterale(page).getByRole('button', { name: 'Programme' })).toBeVisible();
  await page.setViewportSize({ width: 639, height: 800 });
  await expect(retourEnTete).toBeHidden();
});

test('le thème choisi est appliqué, mémorisé pour le compte et retrouvé après un rechargement', async ({
  page,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await entrerDansApplication(page);
  const racine = page.locator('html');
  await expect(racine).toHaveAttribute('data-theme', 'clair');
  const surface = () => page.locator('.dorven-header').evaluate((e) => getComputedStyle(e).backgroundColor);
  expect(await surface()).toBe('rgb(255, 255, 255)');

  await page.getByRole('button', { name: 'Changer de thème' }).click();
  await expect(racine).toHaveAttribute('data-theme', 'sombre');
  expect(await surface()).toBe('rgb(30, 30, 34)');
  const stocke = await page.evaluate(() =>
    Object.fromEntries(Object.entries(localStorage).filter(([cle]) => cle.startsWith('dorven-theme'))),
  );
  expect(Object.values(stocke)).toEqual(['sombre', 'sombre']);
  expect(Object.keys(stocke).sort()[0]).toBe('dorven-theme');

  await page.reload();
  await entrerDansApplication(page);
  await expect(racine).toHaveAttribute('data-theme', 'sombre');

  await page.setViewportSize({ width: 800, height: 800 });
  await page.getByRole('button', { name: 'Menu principal' }).click();
  await page.getByRole('button', { name: 'Mode clair' }).click();
  await expect(racine).toHaveAttribute('data-theme', 'clair');
  await expect(page.getByRole('navigation', { name: 'Menu des modules' })).toBeHidden();
});
