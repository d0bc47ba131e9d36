import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { lireTable } from './outils-securite';
import { lirePdf, ouvrirApercuListe } from './outils-documents';
import { chargerExemples, ouvrirModule } from './outils-liste';

test.use({ viewport: { width: 1280, height: 900 } });

/** An image drawn by the page's canvas in the given format, as file bytes. */
async function image(page: Page, type: string, largeur: number, hauteur: number): Promise<Buffer> {
  const base64 = await page.evaluate(
    ({ type, largeur, hauteur }) => {
      const toile = document.createElement('canvas');
      toile.width = largeur;
      toile.height = hauteur;
      const c = toile.getContext('2d');
      if (!c) throw new Error('canvas');
      c.fillStyle = '#1d3f91';
      c.fillRect(0, 0, largeur, hauteur);
      c.fillStyle = '#e8a808';
      c.beginPath();
      c.arc(largeur / 2, hauteur / 2, Math.min(largeur, hauteur) / 3, 0, Math.PI * 2);
      c.fill();
      return toile.toDataURL(type).split(',')[1] ?? '';
    },
    { type, largeur, hauteur },
  );
  return Buffer.from(base64, 'base64');
}

async function structureStockee(page: Page): Promise<Record<string, unknown>> {
  const lignes = await lireTable<{ cle: string; valeur: Record<string, unknown> }>(page, 'parametres');
  return lignes.find((l) => l.cle === 'structure')?.valeur ?? {};
}

async function dimensions(page: Page, dataUrl: string): Promise<[number, number]> {
  return page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    return [img.naturalWidth, img.naturalHeight] as [number, number];
  }, dataUrl);
}

async function ouvrirParametres(page: Page) {
  await page.getByRole('button', { name: 'Paramètres', exact: true }).click();
  await expect(page.getByTestId('ecran-parametres')).toBeVisible();
}

test('les visuels importés sont stockés en PNG ou JPEG, réduits, et un fichier qui n’est pas une image est refusé', async ({
  page,
}, testInfo) => {
  await entrerDansApplication(page);
  await chargerExemples(page);
  const png = await image(page, 'image/png', 240, 120);
  const webp = await image(page, 'image/webp', 300, 300);
  const jpeg = await image(page, 'image/jpeg', 4000, 3000);
  expect(webp.subarray(8, 12).toString('latin1')).toBe('WEBP');
  await ouvrirParametres(page);

  await page
    .getByTestId('import-logoDataUrl')
    .setInputFiles({ name: 'logo.png', mimeType: 'image/png', buffer: png });
  await expect(page.getByText('Visuel importé et activé pour vos documents A4.')).toBeVisible();
  await expect(page.getByRole('img', { name: 'Aperçu logo' })).toBeVisible();
  await expect(page.getByRole('checkbox', { name: 'Afficher mon logo sur les PDF' })).toBeChecked();
  expect((await structureStockee(page)).logoDataUrl).toBe(`data:image/png;base64,${png.toString('base64')}`);

  // A WebP stamp is stored as PNG, so that every later PDF can draw it.
  await page.getByRole('button', { name: 'Fermer' }).first().click();
  await page
    .getByTestId('import-cachetDataUrl')
    .setInputFiles({ name: 'cachet.webp', mimeType: 'image/webp', buffer: webp });
  await expect(page.getByText('Visuel importé et activé pour vos documents A4.')).toBeVisible();
  const cachet = String((await structureStockee(page)).cachetDataUrl);
  expect(cachet).toMatch(/^data:image\/png;base64,/);
  expect(await dimensions(page, cachet)).toEqual([300, 300]);

  // A 4000 px phone photo is scaled down to 1600 px on its longer side and stays JPEG.
  await page
    .getByTestId('import-signatureDataUrl')
    .setInputFiles({ name: 'photo.jpg', mimeType: 'image/jpeg', buffer: jpeg });
  await expect
    .poll(async () => String((await structureStockee(page)).signatureDataUrl))
    .toMatch(/^data:image\/jpeg;base64,/);
  expect(await dimensions(page, String((await structureStockee(page)).signatureDataUrl))).toEqual([
    1600, 1200,
  ]);

  // A text file renamed .png is refused and nothing is saved.
  const avant = await structureStockee(page);
  const journal = (await lireTable(page, 'journal')).length;
  await page.getByRole('button', { name: 'Fermer' }).first().click();
  await page.getByTestId('import-logoDataUrl').setInputFiles({
    name: 'faux.png',
    mimeType: 'image/png',
    buffer: Buffer.from('ceci n’est pas une image'),
  });
  await expect(page.getByText('Impossible de charger ce fichier image.')).toBeVisible();
  expect(await structureStockee(page)).toEqual(avant);
  expect(await lireTable(page, 'journal')).toHaveLength(journal);

  // With the three visuals, a PDF renders: the images are all PNG or JPEG.
  await page.getByRole('button', { name: 'Accueil' }).first().click();
  await ouvrirModule(page, 'module1');
  await ouvrirApercuListe(page, 'module1');
  await expect(page.getByTestId('apercu-feuille-a4').getByRole('img', { name: 'Cachet' })).toBeVisible();
  const telechargement = page.waitForEvent('download');
  await page.getByTestId('apercu-telecharger-pdf').click();
  const pdf = await lirePdf(await telechargement, testInfo.outputPath('etat-visuels.pdf'));
  expect(pdf.texte).toContain('Signature importée');
  await expect(page.getByTestId('barre-doc-inferieure')).toContainText('téléchargé');

  // "Retour au manuscrit" keeps the images but puts the handwriting placeholder back.
  await page.getByTestId('fermer-apercu').click();
  await ouvrirParametres(page);
  await page.getByRole('button', { name: 'Retour au manuscrit' }).click();
  await expect(
    page.getByText(
      'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.',
    ),
  ).toBeVisible();
  const apres = await structureStockee(page);
  expect(apres).toMatchObject({ apposerSignature: false, apposerCachet: false, afficherLogo: true });
  expect(apres.cachetDataUrl).toBe(cachet);
  await expect(page.getByRole('img', { name: 'Aperçu signature' })).toBeVisible();
});

test('les orientations par défaut se règlent, s’appliquent au module et se rétablissent', async ({
  page,
}) => {
  await entrerDansApplication(page);
  await chargerExemples(page);
  await ouvrirParametres(page);
  const bloc = page.getByTestId('bloc-orientation-parametres');
  await expect(bloc.getByTestId('param-orientation-liste-landscape')).toBeChecked();
  await bloc.getByTestId('param-orientation-liste-portrait').check({ force: true });
  await expect(page.getByText('Orientation des états récapitulatifs enregistrée : Portrait.')).toBeVisible();
  await bloc.getByTestId('param-orientation-fiche-landscape').check({ force: true });
  await expect(page.getByText('Orientation des fiches individuelles enregistrée : Paysage.')).toBeVisible();

  await page.getByRole('button', { name: 'Accueil' }).first().click();
  await ouvrirModule(page, 'module2');
  await expect(page.getByTestId('orientation-liste-portrait')).toBeChecked();
  await ouvrirApercuListe(page, 'module2');
  await expect(page.getByTestId('apercu-feuille-a4')).toHaveAttribute('data-orientation', 'portrait');
  await page.getByTestId('fermer-apercu').click();

  // Changing the list orientation in the tools decides the blank form's orientation in this view.
  await page.getByTestId('orientation-liste-landscape').check({ force: true });
  const telechargement = page.waitForEvent('download');
  await page.getByTestId('fiche-vierge-module2').click();
  expect((await telechargement).suggestedFilename()).toBe('fiche-vierge-module2-landscape.pdf');

  await ouvrirParametres(page);
  await page.getByTestId('btn-reset-orientation').click();
  await expect(
    page.getByText(
      'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).',
    ),
  ).toBeVisible();
  await expect(bloc.getByTestId('param-orientation-fiche-portrait')).toBeChecked();
  await expect(bloc.getByTestId('param-orientation-vierge-landscape')).toBeChecked();
});
