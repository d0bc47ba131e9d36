import { expect, test, type Locator, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples, ouvrirModule } from './outils-liste';

// The narrowest phones (320 px): what a student reaches first there must stay on screen and readable.

test.use({ viewport: { width: 320, height: 700 }, hasTouch: true, isMobile: true });

const LONG = 'Anticonstitutionnellementextraordinairementlong';

/** The page scrolls sideways: something is wider than the screen. */
const largeurPage = (page: Page) => page.evaluate(() => document.documentElement.scrollWidth);

async function dansLEcran(element: Locator): Promise<void> {
  const cadre = await element.boundingBox();
  expect(cadre).not.toBeNull();
  expect(cadre!.x).toBeGreaterThanOrEqual(0);
  expect(cadre!.x + cadre!.width).toBeLessThanOrEqual(320);
}

test.beforeEach(async ({ page }) => {
  await entrerDansApplication(page);
  await chargerExemples(page);
});

test('à 320 px, la barre d’une liste montre sa recherche entière et les outils s’ouvrent dans l’écran', async ({
  page,
}) => {
  await ouvrirModule(page, 'module1');
  const recherche = page.locator('.dorven-liste-recherche');
  // The placeholder fits its box, measured with the box's own font.
  const [largeur, texte] = await recherche.evaluate((champ: HTMLInputElement) => {
    const style = getComputedStyle(champ);
    const contexte = document.createElement('canvas').getContext('2d')!;
    contexte.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const marges = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    return [champ.clientWidth - marges, contexte.measureText(champ.placeholder).width];
  });
  expect(texte).toBeLessThanOrEqual(largeur);
  expect(await largeurPage(page)).toBeLessThanOrEqual(320);

  await page.getByRole('button', { name: 'Outils ▾' }).click();
  const tiroir = page.locator('.dorven-liste-tiroir');
  await dansLEcran(tiroir);
  for (const bouton of await tiroir.getByRole('button').all()) await dansLEcran(bouton);
});

test('à 320 px, une fiche au titre d’un seul long mot ne fait pas défiler la page de côté', async ({
  page,
}) => {
  await ouvrirModule(page, 'module1');
  await page.getByRole('button', { name: 'Actions pour MAT-BAC-002' }).click();
  await page.getByRole('button', { name: "Modifier l'enregistrement" }).click();
  const formulaire = page.locator('form.dorven-formulaire');
  await formulaire.getByRole('textbox', { name: /^Code matière/ }).fill(LONG);
  await formulaire.getByRole('button', { name: 'Mettre à jour', exact: true }).click();
  await page.getByRole('button', { name: `Actions pour ${LONG}` }).click();
  await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
  const titre = page.getByRole('heading', { level: 2, name: new RegExp(`— ${LONG}$`) });
  await expect(titre).toContainText(LONG);
  await dansLEcran(titre);
  expect(await largeurPage(page)).toBeLessThanOrEqual(320);
});

test('à 320 px, le rôle choisi d’un collaborateur se lit en entier', async ({ page }) => {
  await page.getByTestId('btn-nav-plus').click();
  await page.getByRole('button', { name: 'Équipe & Wi-Fi' }).click();
  const role = page.getByTestId('collab-role');
  for (const libelle of [
    'Opérateur (saisie, sans suppression)',
    'Gestionnaire (écriture + suppression + audit)',
  ]) {
    await role.selectOption({ label: libelle });
    const face = page.locator('.dorven-equipe-role .dorven-select-face');
    await expect(face).toHaveText(libelle);
    expect(await face.evaluate((e) => e.scrollWidth <= e.clientWidth)).toBe(true);
    await dansLEcran(face);
  }
});
