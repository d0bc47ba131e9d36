import { expect, test } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { lirePdf, ouvrirApercuListe } from './outils-documents';
import { chargerExemples, ouvrirModule } from './outils-liste';

test.use({ viewport: { width: 1280, height: 900 } });
// The PDF engine (2 MB of script) is loaded and run by the PDF worker, on a machine shared with other suites.
test.describe.configure({ timeout: 90_000 });

test.beforeEach(async ({ page }) => {
  await entrerDansApplication(page);
  await chargerExemples(page);
});

test('un état récapitulatif et une fiche deviennent de vrais PDF A4, le moteur chargé une seule fois', async ({
  page,
}, testInfo) => {
  const morceaux: string[] = [];
  page.on('request', (requete) => {
    // The bundler's names: the module's name, a dash and a content hash (which may hold dashes too).
    const nom = /\/(pdfmake|vfs_fonts)-[^/]+\.js$/.exec(requete.url())?.[1];
    if (nom) morceaux.push(nom);
  });
  await ouvrirModule(page, 'module5');
  // Nothing of the PDF engine is fetched to show the list or the preview.
  await ouvrirApercuListe(page, 'module5');
  await expect(page.getByTestId('apercu-feuille-a4')).toHaveAttribute('data-orientation', 'landscape');
  expect(morceaux).toEqual([]);

  const premier = page.waitForEvent('download');
  await page.getByTestId('apercu-telecharger-pdf').click();
  const etat = await lirePdf(await premier, testInfo.outputPath('etat-module5.pdf'));
  expect(morceaux.sort()).toEqual(['pdfmake', 'vfs_fonts']);
  expect(etat.infos).toMatch(/Pages:\s+1\n/);
  expect(etat.infos).toMatch(/Page size:\s+841\.89 x 595\.28 pts \(A4\)/);
  expect(etat.texte).toContain('ÉTAT — BUDGET RÉVISIONS, COURS ET ANNALES');
  expect(etat.texte).toMatch(/TOTAL \(3\)\s+.*89 500 FCFA/);
  expect(etat.texte).toContain('A4 Paysage · Page 1 sur 1');
  await expect(page.getByTestId('barre-doc-inferieure')).toContainText(
    /Fichier « module5-landscape-\d+\.pdf » téléchargé\. \(Paysage \(A4 horizontal\)\)/,
  );

  // Sharing a summary state of several records saves the PDF under its sharing name, never WhatsApp.
  const partage = page.waitForEvent('download');
  await page.getByTestId('apercu-partager').click();
  expect((await partage).suggestedFilename()).toBe('module5-landscape.pdf');
  await expect(page.getByTestId('barre-doc-inferieure')).toContainText(
    'Fichier prêt à partager : module5-landscape.pdf',
  );

  // A record sheet in portrait: the next PDFs reuse the loaded engine.
  await page.getByTestId('fermer-apercu').click();
  await page.getByRole('button', { name: 'Ouvrir', exact: true }).first().click();
  const second = page.waitForEvent('download');
  await page.getByTestId('pdf-module5').click();
  const fiche = await lirePdf(await second, testInfo.outputPath('fiche-module5.pdf'));
  expect(morceaux).toHaveLength(2);
  expect(fiche.infos).toMatch(/Page size:\s+595\.28 x 841\.89 pts \(A4\)/);
  expect(fiche.texte).toContain('OPÉRATION BUDGET BAC');
  expect(fiche.texte).toMatch(/Réf\. : FIN-BAC-40\d/);
  expect(fiche.texte).toContain('A4 Portrait · Page 1 sur 1');
  expect(fiche.texte).toContain('Signature et cachet');

  // The selected rows, as a summary state titled after the selection.
  await page.getByRole('button', { name: 'Retour à la liste' }).click();
  await page.getByRole('checkbox', { name: 'Sélectionner toutes les lignes affichées' }).check();
  const selection = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Exporter PDF sélection' }).click();
  const choisis = await lirePdf(await selection, testInfo.outputPath('selection-module5.pdf'));
  expect(choisis.texte).toContain('BUDGET RÉVISIONS, COURS ET ANNALES — SÉLECTION');
  expect(choisis.texte).toMatch(/TOTAL \(3\)/);
  expect(morceaux).toHaveLength(2);
});

test('un moteur PDF qui ne se charge pas est signalé en français puis rechargé à la demande suivante', async ({
  page,
}) => {
  // The engine is fetched by the PDF worker; a route left in place would hold the next worker's requests.
  const moteur = /\/pdfmake-[^/]+\.js$/;
  await page.route(moteur, (route) => route.abort());
  await ouvrirModule(page, 'module1');
  await page.getByTestId('fiche-vierge-module1').click();
  await expect(page.getByText('Échec fiche vierge.')).toBeVisible();

  await page.unroute(moteur);
  const telechargement = page.waitForEvent('download');
  await page.getByTestId('fiche-vierge-module1').click();
  expect((await telechargement).suggestedFilename()).toBe('fiche-vierge-module1-landscape.pdf');
  await expect(
    page.getByText('Fichier « fiche-vierge-module1-landscape.pdf » téléchargé. (Paysage (A4 horizontal))'),
  ).toBeVisible();
});
