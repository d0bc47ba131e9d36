import { expect, test } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { lireTable } from './outils-securite';
import { chargerExemples, colonne, compteur, lignes, ouvrirModule, recherche } from './outils-liste';

test.use({ viewport: { width: 1280, height: 900 } });

test.beforeEach(async ({ page }) => {
  await entrerDansApplication(page);
  await chargerExemples(page);
});

test('la recherche ignore accents et casse, le filtre de statut se cumule et les filtres s’effacent', async ({
  page,
}) => {
  await ouvrirModule(page, 'module4');
  const champ = recherche(page, 'Épreuves officielles et convocation');
  await expect(compteur(page)).toHaveText('3 éléments (exemples)');

  await champ.fill('epreuve');
  await expect.poll(() => colonne(page, 3)).toEqual(['Épreuve anticipée / EPS', 'Épreuve écrite finale']);
  await expect(compteur(page)).toHaveText('2 éléments (exemples)');

  await page.getByRole('combobox', { name: 'Filtrer par statut' }).selectOption('Prêt');
  await expect.poll(() => colonne(page, 1)).toEqual(['CNV-BAC-302']);
  await expect(compteur(page)).toHaveText('1 élément (exemples)');
  // The indicators follow the displayed rows.
  await expect(page.locator('.dorven-kpi').filter({ hasText: 'Total encaissé' })).toContainText(
    '3\u00a0000 FCFA',
  );

  await champ.fill('introuvable');
  await expect(
    page.getByText('Aucun résultat ne correspond à votre recherche ou à vos filtres.'),
  ).toBeVisible();
  await page.getByRole('button', { name: 'Effacer les filtres' }).click();
  await expect(champ).toHaveValue('');
  await expect(lignes(page)).toHaveCount(3);

  // The search, filter and sort of a module outlive a visit to another module.
  await champ.fill('CNV-BAC-303');
  await page.getByRole('button', { name: /Frais prévus/ }).click();
  await page
    .getByTestId('bouton-accueil')
    .or(page.getByRole('button', { name: 'Accueil' }))
    .first()
    .click();
  await ouvrirModule(page, 'module2');
  await expect(recherche(page, 'Planning de révisions et fiches')).toHaveValue('');
  await page.getByRole('button', { name: 'Accueil' }).first().click();
  await ouvrirModule(page, 'module4');
  await expect(champ).toHaveValue('CNV-BAC-303');
  await expect(page.getByRole('columnheader', { name: 'Frais prévus [A-Z]' })).toBeVisible();
});

test('le tri suit le type de la colonne et reste stable', async ({ page }) => {
  await ouvrirModule(page, 'module2');
  // Default sort: revision date ascending, 29/11/2026 before 02/12/2026.
  await expect(page.getByRole('columnheader', { name: 'Date révision [A-Z]' })).toBeVisible();
  await expect.poll(() => colonne(page, 2)).toEqual(['29/11/2026', '02/12/2026', '04/12/2026']);

  await page.getByRole('button', { name: 'Date révision [A-Z]' }).click();
  await expect(page.getByRole('columnheader', { name: 'Date révision [Z-A]' })).toBeVisible();
  await expect.poll(() => colonne(page, 2)).toEqual(['04/12/2026', '02/12/2026', '29/11/2026']);

  // Another column sorts ascending; equal durations keep the loaded order.
  await page.getByRole('button', { name: 'Durée (min)' }).click();
  await expect.poll(() => colonne(page, 6)).toEqual(['90', '90', '120']);
  await expect.poll(() => colonne(page, 1)).toEqual(['REV-BAC-101', 'REV-BAC-102', 'REV-BAC-103']);
});

test('tout sélectionner puis restreindre la recherche supprime aussi les lignes masquées', async ({
  page,
}) => {
  await ouvrirModule(page, 'module1');
  const tout = page.getByRole('checkbox', { name: 'Sélectionner toutes les lignes affichées' });
  await tout.check();
  await expect(page.getByRole('button', { name: 'Supprimer (3)' })).toBeVisible();

  await recherche(page, 'Matières, programme et chapitres').fill('mat-bac-002');
  await expect(lignes(page)).toHaveCount(1);
  await expect(tout).not.toBeChecked();
  await expect(page.getByRole('checkbox', { name: 'Sélectionner MAT-BAC-002' })).toBeChecked();

  await page.getByRole('button', { name: 'Supprimer (3)' }).click();
  const dialogue = page.getByRole('alertdialog', { name: 'Confirmer la suppression' });
  await expect(dialogue).toContainText('3 élément(s) sélectionné(s)');
  await dialogue.getByRole('button', { name: 'Confirmer la suppression' }).click();

  await expect(
    page.getByText('Aucun élément enregistré dans Matières, programme et chapitres.'),
  ).toBeVisible();
  await expect(page.getByRole('status')).toContainText('3 élément(s) supprimé(s) définitivement.');
  await expect(page.getByRole('button', { name: /^Supprimer/ })).toHaveCount(0);
  expect(await lireTable(page, 'matieres_programme')).toEqual([]);

  await page.getByRole('button', { name: 'Fermer' }).click();
  await expect(page.getByRole('status')).toHaveCount(0);
});

test('les réglages d’alignement sont appliqués, gardés après rechargement et réinitialisés', async ({
  page,
}) => {
  await ouvrirModule(page, 'module1');
  const entete = page.getByRole('columnheader', { name: 'Coefficient' });
  const cellule = lignes(page).first().locator('td:nth-child(5)');
  await expect(cellule).toHaveCSS('text-align', 'right');

  await entete.dblclick();
  const barre = page.getByRole('toolbar', { name: 'Alignement des cellules' });
  await expect(barre).toContainText('En-tête · Coefficient');
  await expect(barre.getByRole('button', { name: 'Colonne' })).toHaveAttribute('aria-pressed', 'true');
  await expect(barre.getByRole('button', { name: 'Droite' })).toHaveAttribute('aria-pressed', 'true');
  await barre.getByRole('button', { name: 'Centré' }).click();
  await barre.getByRole('button', { name: 'Compact' }).click();
  await expect(cellule).toHaveCSS('text-align', 'center');
  await expect(cellule).toHaveCSS('padding', '6px 9px');
  await expect(page.getByRole('button', { name: 'Alignement (1)' })).toBeVisible();

  // One cell of the first body row, then the module's density without a target.
  await lignes(page).first().locator('td:nth-child(4)').click();
  await expect(barre).toContainText('Ligne 1 · Matière Terminale');
  await barre.getByRole('button', { name: 'Droite' }).click();
  await expect(page.getByRole('button', { name: 'Alignement (2)' })).toBeVisible();

  await page.reload();
  await entrerDansApplication(page);
  await ouvrirModule(page, 'module1');
  await expect(page.getByRole('button', { name: 'Alignement (2)' })).toBeVisible();
  await expect(cellule).toHaveCSS('text-align', 'center');

  await page.getByRole('button', { name: 'Alignement (2)' }).click();
  await expect(barre).toContainText('Ligne 1 · Code matière');
  await barre.getByRole('button', { name: 'Réinitialiser' }).click();
  await expect(page.getByRole('button', { name: 'Alignement', exact: true })).toBeVisible();
  await expect(cellule).toHaveCSS('text-align', 'right');
  await expect(cellule).toHaveCSS('padding', '10px 12px');
});

test('des réglages stockés illisibles ou invalides laissent les valeurs par défaut', async ({ page }) => {
  await page.evaluate(() =>
    localStorage.setItem(
      'dorven-table-align-v1',
      JSON.stringify({ module1: { densiteGlobale: 'énorme', colonnes: { coefficient: { h: 'justify' } } } }),
    ),
  );
  await ouvrirModule(page, 'module1');
  await expect(page.getByRole('button', { name: 'Alignement', exact: true })).toBeVisible();
  await expect(lignes(page).first().locator('td:nth-child(5)')).toHaveCSS('text-align', 'right');
});

test('une liste ouverte relit sa table quand une autre fenêtre y écrit', async ({ page }) => {
  await ouvrirModule(page, 'module2');
  await expect(lignes(page)).toHaveCount(3);
  // Another window on the same storage commits a copy of the first record, then says so on the channel.
  await page.evaluate(
    () =>
      new Promise<void>((fin, echec) => {
        const ouverture = indexedDB.open('dorven_com_dorven_preparation_bac');
        ouverture.onerror = () => echec(ouverture.error);
        ouverture.onsuccess = () => {
          const db = ouverture.result;
          const magasin = db.transaction('planning_revisions', 'readwrite').objectStore('planning_revisions');
          const lecture = magasin.getAll();
          lecture.onsuccess = () => {
            const [premier] = lecture.result as Record<string, unknown>[];
            magasin.put({ ...premier, id: 'autre-fenetre', code_seance: 'REV-BAC-999' });
            magasin.transaction.oncomplete = () => {
              db.close();
              const canal = new BroadcastChannel('dorven-tables-modifiees');
              canal.postMessage({
                base: 'dorven_com_dorven_preparation_bac',
                tables: ['planning_revisions'],
              });
              canal.close();
              fin();
            };
          };
        };
      }),
  );
  await expect(lignes(page)).toHaveCount(4);
});
