import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { ecrireMatieres, ouvrirApercuListe } from './outils-documents';
import { ouvrirModule } from './outils-liste';

test.use({ viewport: { width: 1280, height: 900 } });

async function choisirOrientationListe(page: Page, orientation: 'portrait' | 'landscape') {
  await page.getByTestId(`orientation-liste-${orientation}`).check({ force: true });
}

/** Leaves the module and comes back, so the list reads the records written past it. */
async function rouvrir(page: Page) {
  await page.getByRole('button', { name: 'Accueil' }).first().click();
  await ouvrirModule(page, 'module1');
}

function indicateur(page: Page) {
  return page.getByTestId('doc-page-ind');
}

test('la visionneuse découpe les lignes en pages de 16 (portrait) ou 10 (paysage)', async ({ page }) => {
  await entrerDansApplication(page);
  await ecrireMatieres(page, 16);
  await ouvrirModule(page, 'module1');
  await choisirOrientationListe(page, 'portrait');
  await ouvrirApercuListe(page, 'module1');
  await expect(indicateur(page)).toHaveText('Page 1 / 1');
  await page.getByTestId('fermer-apercu').click();

  // Seventeen rows make two pages, the second holding one row, the totals and the signature.
  await ecrireMatieres(page, 17, 16);
  await rouvrir(page);
  await expect(page.getByTestId('liste-compteur')).toContainText('17');
  await ouvrirApercuListe(page, 'module1');
  const feuille = page.getByTestId('apercu-feuille-a4');
  await expect(indicateur(page)).toHaveText('Page 1 / 2');
  await expect(page.getByTestId('doc-page-prec')).toBeDisabled();
  await expect(feuille.locator('tbody tr')).toHaveCount(16);
  await expect(feuille.locator('.dorven-doc-a4-sign-single')).toHaveCount(0);
  await page.getByTestId('doc-page-suiv').click();
  await expect(indicateur(page)).toHaveText('Page 2 / 2');
  await expect(page.getByTestId('doc-page-suiv')).toBeDisabled();
  await expect(feuille.locator('tbody tr')).toHaveCount(1);
  await expect(feuille.locator('tfoot')).toContainText('TOTAL (17)');
  await expect(feuille.locator('.dorven-doc-a4-sign-single')).toBeVisible();
  await expect(feuille.locator('.dorven-doc-a4-ftr')).toContainText('A4 Portrait · Page 2 / 2');
  await page.getByTestId('fermer-apercu').click();

  // Twenty-one rows in landscape make three pages. Changing the orientation in the viewer returns to page 1
  // and is remembered for summary states.
  await ecrireMatieres(page, 21, 17);
  await rouvrir(page);
  await expect(page.getByTestId('liste-compteur')).toContainText('21');
  await ouvrirApercuListe(page, 'module1');
  await page.getByTestId('doc-page-suiv').click();
  await expect(indicateur(page)).toHaveText('Page 2 / 2');
  await page.getByTestId('orientation-apercu-landscape').check({ force: true });
  await expect(indicateur(page)).toHaveText('Page 1 / 3');
  await expect(feuille).toHaveAttribute('data-orientation', 'landscape');
  expect(await page.evaluate(() => localStorage.getItem('dorven-doc-orientation-v1'))).toContain(
    '"liste":"landscape"',
  );
  await page.getByTestId('fermer-apercu').click();
  await expect(page.getByTestId('orientation-liste-landscape')).toBeChecked();
});

test('le zoom reste entre 20 % et 200 %, « + » fige le zoom, « Largeur » rétablit l’ajustement', async ({
  page,
}) => {
  await entrerDansApplication(page);
  await ecrireMatieres(page, 3);
  await ouvrirModule(page, 'module1');
  await ouvrirApercuListe(page, 'module1');
  const pct = page.getByTestId('doc-zoom-pct');
  const ajuste = await pct.textContent();

  for (let i = 0; i < 12; i += 1) await page.getByTestId('doc-zoom-moins').click();
  await expect(pct).toHaveText('20 %');
  for (let i = 0; i < 20; i += 1) await page.getByTestId('doc-zoom-plus').click();
  await expect(pct).toHaveText('200 %');

  await page.getByTestId('doc-zoom-fit').click();
  await expect(pct).toHaveText(ajuste ?? '');
  await page.getByTestId('doc-zoom-plus').click();
  const manuel = await pct.textContent();
  await page.setViewportSize({ width: 700, height: 800 });
  // The resize has reached the page and two frames have passed: any refit it caused has been drawn.
  await page.waitForFunction(() => window.innerWidth === 700);
  await page.evaluate(
    () => new Promise((fin) => requestAnimationFrame(() => requestAnimationFrame(() => fin(null)))),
  );
  await expect(pct).toHaveText(manuel ?? '');
  await page.getByTestId('doc-zoom-fit').click();
  await expect(pct).not.toHaveText(manuel ?? '');
  // The fit never enlarges the sheet past 100 %.
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.getByTestId('doc-zoom-page').click();
  await expect.poll(async () => parseInt((await pct.textContent()) ?? '0', 10)).toBeLessThanOrEqual(100);

  // Escape and the shell's back action both close the viewer and leave the list as it was.
  await page.keyboard.press('Escape');
  await expect(page.getByTestId('visualiseur-a4-interne')).toBeHidden();
  await ouvrirApercuListe(page, 'module1');
  await page.evaluate(() => window.dispatchEvent(new Event('dorven-back')));
  await expect(page.getByTestId('visualiseur-a4-interne')).toBeHidden();
  await expect(page.getByTestId('ecran-module-module1')).toBeVisible();
});

test('sur téléphone, « PDF interne » ouvre la visionneuse et « Partager » d’une fiche ouvre WhatsApp sans fichier', async ({
  page,
  context,
}) => {
  // WhatsApp's address never leaves the machine: the request is noted and refused.
  const adresses: string[] = [];
  await context.route(/^https:\/\/wa\.me\//, (route) => {
    adresses.push(route.request().url());
    return route.abort();
  });
  await page.setViewportSize({ width: 375, height: 740 });
  await entrerDansApplication(page);
  await ecrireMatieres(page, 1);
  await ouvrirModule(page, 'module1');
  await page.getByRole('button', { name: 'Actions pour MAT-2026-001' }).click();
  await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
  const primaire = page.getByTestId('pdf-module1');
  await expect(primaire).toHaveText('PDF interne');
  await primaire.click();
  await expect(page.getByTestId('visualiseur-a4-interne')).toBeVisible();
  await expect(page.getByTestId('apercu-feuille-a4')).toHaveAttribute('data-orientation', 'portrait');

  let telecharge = false;
  page.on('download', () => {
    telecharge = true;
  });
  await page.getByTestId('apercu-partager').click();
  await expect(page.getByTestId('barre-doc-inferieure')).toContainText(
    'WhatsApp ouvert avec le récapitulatif de la fiche.',
  );
  await expect.poll(() => adresses.length).toBe(1);
  const texte = new URL(adresses[0] ?? '').searchParams.get('text');
  expect(texte).toContain('*Mon Entreprise — Matière / Chapitre Bac*');
  expect(texte).toContain('- Coût annales / livres : 1\u00a0000 FCFA');
  expect(telecharge).toBe(false);
});
