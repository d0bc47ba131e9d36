import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples, lignes, ouvrirModule } from './outils-liste';
import { petitesCibles } from './outils-mesures';

// Measured from computed styles: the focus ring against every surface it is drawn on, the dialog backdrop,
// units kept beside values, and the size of every control on a phone.

/** WCAG contrast ratio between two CSS colours as the browser computes them. */
function rapport(page: Page, a: string, b: string): Promise<number> {
  return page.evaluate(
    ([a, b]) => {
      const rgb = (texte: string) => {
        const sonde = document.createElement('div');
        sonde.style.color = texte;
        document.body.append(sonde);
        const valeurs =
          getComputedStyle(sonde)
            .color.match(/[\d.]+/g)
            ?.map(Number) ?? [];
        sonde.remove();
        return valeurs;
      };
      const luminance = (texte: string) => {
        const [r = 0, g = 0, bl = 0] = rgb(texte).map((v) => {
          const s = v / 255;
          return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
      };
      const [x, y] = [luminance(a), luminance(b)];
      return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
    },
    [a, b] as const,
  );
}

function variable(page: Page, nom: string): Promise<string> {
  return page.evaluate((n) => getComputedStyle(document.documentElement).getPropertyValue(n).trim(), nom);
}

for (const theme of ['clair', 'sombre'] as const) {
  test(`thème ${theme} : l’anneau de focus atteint 3:1 sur chaque surface et le voile des dialogues assombrit`, async ({
    page,
  }) => {
    await page.addInitScript((t) => localStorage.setItem('dorven-theme', t), theme);
    await page.setViewportSize({ width: 1280, height: 900 });
    await entrerDansApplication(page);
    await chargerExemples(page);
    await ouvrirModule(page, 'module1');
    // The ring as drawn on a focused control, then against the page, the cards and the fields.
    await page.getByRole('button', { name: 'Alignement', exact: true }).focus();
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    const anneau = await page.evaluate(
      () => getComputedStyle(document.activeElement as Element).outlineColor,
    );
    for (const surface of ['--dorven-page', '--dorven-surface', '--dorven-border']) {
      expect(await rapport(page, anneau, await variable(page, surface)), surface).toBeGreaterThanOrEqual(3);
    }

    await lignes(page).first().getByRole('button', { name: 'Ouvrir' }).click();
    await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
    const voile = await page.locator('.dorven-modal-backdrop').evaluate(
      (v) =>
        getComputedStyle(v)
          .backgroundColor.match(/[\d.]+/g)
          ?.map(Number) ?? [],
    );
    const [r = 255, g = 255, b = 255, alpha = 1] = voile;
    // A darkening layer: dark colour, and strong enough to set the dialog apart.
    expect(Math.max(r, g, b)).toBeLessThan(40);
    expect(alpha).toBeGreaterThanOrEqual(0.5);
  });
}

test('la fiche garde l’unité que le libellé court laisse tomber, le champ la montre après les chiffres', async ({
  page,
}) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  await entrerDansApplication(page);
  await chargerExemples(page);
  await ouvrirModule(page, 'module3');
  const premiere = lignes(page).filter({ hasText: 'ANN-BAC-201' });
  await premiere.getByRole('button', { name: 'Ouvrir' }).click();
  const terme = page.locator('dt', { hasText: /^Durée réelle$/ });
  await expect(terme.locator('xpath=following-sibling::dd[1]')).toHaveText('225\u00a0min');

  await page.getByRole('button', { name: 'Modifier', exact: true }).click();
  await expect(page.locator('.dorven-input-unite', { has: page.getByLabel(/^Durée réelle/) })).toContainText(
    'min',
  );
});

for (const largeur of [320, 375]) {
  test(`sur un téléphone de ${largeur} px, « ? » ouvre l’aide au toucher et au focus, et chaque commande fait 44 × 44 px`, async ({
    browser,
  }) => {
    test.slow();
    const contexte = await browser.newContext({
      viewport: { width: largeur, height: 800 },
      hasTouch: true,
      isMobile: true,
    });
    const page = await contexte.newPage();
    await entrerDansApplication(page);
    await chargerExemples(page);
    await ouvrirModule(page, 'module1');
    expect(await petitesCibles(page), 'liste').toEqual([]);

    const actions = page.getByRole('button', { name: 'Actions pour MAT-BAC-001' });
    await actions.tap();
    await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).tap();
    await expect(page.getByRole('heading', { name: /^Fiche / })).toBeVisible();
    // The sheet's document buttons, its orientation choices included.
    expect(await petitesCibles(page), 'fiche').toEqual([]);

    await page.getByRole('button', { name: 'Aperçu' }).tap();
    const visionneuse = page.getByTestId('visualiseur-a4-interne');
    await expect(visionneuse.getByTestId('apercu-feuille-a4')).toBeVisible();
    expect(await petitesCibles(page, '[data-testid="visualiseur-a4-interne"]'), 'visionneuse').toEqual([]);
    await visionneuse.getByTestId('doc-btn-retour').tap();
    await expect(visionneuse).toHaveCount(0);

    await page.getByRole('button', { name: 'Modifier', exact: true }).tap();
    await expect(page.locator('form.dorven-formulaire')).toBeVisible();
    expect(await petitesCibles(page), 'formulaire').toEqual([]);

    const aide = page.getByRole('button', { name: /^Aide : / }).first();
    await aide.tap();
    await expect(page.getByRole('tooltip')).toBeVisible();
    await aide.tap();
    await expect(page.getByRole('tooltip')).toHaveCount(0);
    await page
      .getByRole('button', { name: /^Aide : / })
      .nth(1)
      .focus();
    await expect(page.getByRole('tooltip')).toBeVisible();

    // The settings: section links, the visuals' check-box rows and every orientation choice.
    await page.locator('form.dorven-formulaire').getByRole('button', { name: 'Annuler' }).tap();
    await page.getByTestId('btn-nav-plus').tap();
    await page
      .getByRole('navigation', { name: 'Menu Plus' })
      .getByRole('button', { name: 'Paramètres' })
      .tap();
    await expect(page.getByTestId('bloc-orientation-parametres')).toBeVisible();
    expect(await petitesCibles(page), 'paramètres').toEqual([]);
    await contexte.close();
  });
}

test('sur une tablette de 700 px, les choix d’orientation, la barre de la visionneuse et les cases des visuels font 44 px', async ({
  browser,
}) => {
  const contexte = await browser.newContext({ viewport: { width: 700, height: 900 }, hasTouch: true });
  const page = await contexte.newPage();
  await entrerDansApplication(page);
  await chargerExemples(page);
  await ouvrirModule(page, 'module1');
  await lignes(page).first().getByRole('button', { name: 'Ouvrir' }).tap();
  expect(await petitesCibles(page, '.dorven-doc-actions-fiche'), 'fiche').toEqual([]);

  await page.getByRole('button', { name: 'Aperçu' }).tap();
  await expect(page.getByTestId('apercu-feuille-a4')).toBeVisible();
  expect(await petitesCibles(page, '[data-testid="barre-doc-zoom"]'), 'visionneuse').toEqual([]);
  await page.getByTestId('doc-btn-retour').tap();

  await page.getByRole('banner').getByRole('button', { name: 'Paramètres' }).tap();
  await expect(page.getByTestId('bloc-orientation-parametres')).toBeVisible();
  for (const partie of ['.dorven-visuels-ligne', '[data-testid="bloc-orientation-parametres"]'])
    expect(await petitesCibles(page, partie), partie).toEqual([]);
  await contexte.close();
});
