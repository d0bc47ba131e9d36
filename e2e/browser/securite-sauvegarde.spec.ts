import { readFile } from 'node:fs/promises';
import { expect, test } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { ecrireLigne, lireTable } from './outils-securite';

const enveloppe = (id: string) => ({
  id,
  op_uuid: `op-${id}`,
  version_enregistrement: 1,
  cree_le: '2026-03-01T08:00:00.000Z',
  modifie_le: '2026-03-01T08:00:00.000Z',
  est_exemple: false,
  est_formation: false,
});

test('une sauvegarde exportée par téléchargement se restaure par le dialogue avec sa phrase secrète', async ({
  page,
}) => {
  await entrerDansApplication(page);
  await ecrireLigne(page, 'budget_bac', { ...enveloppe('b1'), libelle: 'Annales de maths' });
  await page.getByRole('button', { name: 'Paramètres', exact: true }).click();

  await page.getByTestId('btn-exporter-sauvegarde').click();
  const dialogue = page.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' });
  await expect(dialogue.getByRole('heading')).toHaveText('Exporter une sauvegarde chiffrée');
  await expect(dialogue).toContainText(
    'Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.',
  );
  await expect(dialogue).toContainText('Sans cette phrase secrète, la sauvegarde ne pourra jamais être lue');
  const phrase = page.getByTestId('input-phrase-sauvegarde');
  const confirmation = page.getByTestId('input-phrase-confirmation');
  await expect(phrase).toHaveAttribute('placeholder', '6 caractères minimum');
  await phrase.fill('court');
  await page.getByTestId('confirmer-sauvegarde').click();
  await expect(dialogue.getByRole('alert')).toHaveText(
    'La phrase secrète doit contenir au moins 6 caractères.',
  );
  await phrase.fill('cinq😀');
  await expect(dialogue.getByRole('alert')).toBeHidden();
  // A slip in the second typing refuses the export: nothing is saved under a phrase the student never meant.
  // Every download of the test is counted: an export started by the refused click would have begun its key
  // derivation first, so it would arrive before the accepted one, and the count checked at the end sees it.
  const telechargements: unknown[] = [];
  page.on('download', (d) => telechargements.push(d));
  await confirmation.fill('cinq😀!');
  await page.getByTestId('confirmer-sauvegarde').click();
  await expect(dialogue.getByRole('alert')).toHaveText('Les deux phrases secrètes ne correspondent pas.');
  await confirmation.fill('cinq😀');

  const telechargement = page.waitForEvent('download');
  await page.getByTestId('confirmer-sauvegarde').click();
  const fichier = await telechargement;
  expect(fichier.suggestedFilename()).toMatch(/^bac-sauvegarde-\d+\.dorven\.json$/);
  await expect(dialogue).toBeHidden();
  await expect(
    page.getByText(
      `Sauvegarde chiffrée AES-256-GCM créée. Fichier « ${fichier.suggestedFilename()} » téléchargé.`,
    ),
  ).toBeVisible();
  expect(telechargements).toHaveLength(1);
  const chemin = await fichier.path();
  const contenu = JSON.parse(await readFile(chemin, 'utf8'));
  expect(Object.keys(contenu)).toEqual([
    'version',
    'algorithme',
    'kdf',
    'iterations',
    'sel',
    'iv',
    'donnees',
  ]);
  expect(contenu).toMatchObject({
    version: 1,
    algorithme: 'AES-256-GCM',
    kdf: 'PBKDF2-SHA-256',
    iterations: 600000,
  });

  // Work done after the backup is what the restore replaces.
  await ecrireLigne(page, 'budget_bac', { ...enveloppe('b2'), libelle: 'Cours du soir' });

  const choix = page.getByTestId('fichier-restaurer-sauvegarde');
  await choix.setInputFiles(chemin);
  await expect(dialogue.getByRole('heading')).toHaveText('Restaurer une sauvegarde chiffrée');
  await expect(choix).toHaveValue('');
  await phrase.fill('mauvaise phrase');
  await page.getByTestId('confirmer-sauvegarde').click();
  await expect(dialogue.getByRole('alert')).toHaveText(
    'Phrase secrète incorrecte ou fichier de sauvegarde invalide.',
  );
  expect(await lireTable(page, 'budget_bac')).toHaveLength(2);

  await phrase.fill('cinq😀');
  await page.getByTestId('confirmer-sauvegarde').click();
  // Before anything is replaced: what the file holds against what the device holds.
  const apercu = page.getByTestId('apercu-restauration');
  await expect(apercu).toContainText(/Sauvegarde du \d{2}\/\d{2}\/\d{4} à \d{2}:\d{2}\./);
  await expect(apercu.getByRole('row', { name: /Budget/ })).toHaveText(/Budget.*1\s*2$/);
  await apercu.getByRole('button', { name: 'Annuler' }).click();
  await expect(dialogue).toBeHidden();
  expect(await lireTable(page, 'budget_bac')).toHaveLength(2);

  await choix.setInputFiles(chemin);
  await phrase.fill('cinq😀');
  await page.getByTestId('confirmer-sauvegarde').click();
  await page.getByTestId('confirmer-restauration').click();
  await expect(dialogue).toBeHidden();
  await expect(page.getByText('Sauvegarde restaurée : 5 module(s), 1 fiche(s).')).toBeVisible();
  expect((await lireTable<{ id: string }>(page, 'budget_bac')).map((l) => l.id)).toEqual(['b1']);
  const journal = await lireTable<{ action: string; details: string }>(page, 'journal');
  expect(journal.map((e) => e.action)).toContain('RESTAURATION_SAUVEGARDE');

  // "Annuler" closes without doing anything; the same file can be chosen again.
  await choix.setInputFiles(chemin);
  await dialogue.getByRole('button', { name: 'Annuler' }).click();
  await expect(dialogue).toBeHidden();

  // Escape cancels, and the focus returns to the button that opened the dialog.
  const exporter = page.getByTestId('btn-exporter-sauvegarde');
  await exporter.focus();
  await page.keyboard.press('Enter');
  await expect(dialogue).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(dialogue).toBeHidden();
  await expect(exporter).toBeFocused();

  // The back action closes the dialog before anything else, and leaves the settings open.
  await page.getByTestId('btn-exporter-sauvegarde').click();
  await expect(dialogue).toBeVisible();
  await page.evaluate(() => window.dispatchEvent(new Event('dorven-back')));
  await expect(dialogue).toBeHidden();
  await expect(page.getByTestId('btn-exporter-sauvegarde')).toBeVisible();
});
