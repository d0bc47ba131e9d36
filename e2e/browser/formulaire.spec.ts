import { expect, test } from '@playwright/test';
import type { Locator, Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { retour } from './outils-coquille';
import { chargerExemples, ouvrirModule } from './outils-liste';

// The record form and sheet against the real local database, on a desktop and on a phone.

const BASE = 'dorven_com_dorven_preparation_bac';
const OBJET_M1 = 'Matière / Chapitre Bac';
const OBJET_M4 = 'Épreuve / Pièce Bac';

/** Every record of a module table, read straight from IndexedDB. */
function lireTable(page: Page, table: string): Promise<Record<string, unknown>[]> {
  return page.evaluate(
    ({ base, table }) =>
      new Promise<Record<string, unknown>[]>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(base);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const db = ouverture.result;
          const lecture = db.transaction(table).objectStore(table).getAll();
          lecture.onsuccess = () => {
            resoudre(lecture.result as Record<string, unknown>[]);
            db.close();
          };
          lecture.onerror = () => rejeter(lecture.error);
        };
      }),
    { base: BASE, table },
  );
}

// A fixed moment just before New Year, so the expected date and year do not depend on when the suite runs.
const JOUR_FIXE = new Date(2026, 11, 31, 23, 59, 50);

function champ(page: Page, label: string): Locator {
  return page.getByLabel(label, { exact: true });
}

function formulaire(page: Page): Locator {
  return page.locator('form.dorven-formulaire');
}

/** The module's information bar showing this text. */
function information(page: Page, texte: string | RegExp): Locator {
  return page.getByRole('status').filter({ hasText: texte });
}

async function ouvrirCreation(page: Page, objet: string): Promise<void> {
  await page.getByRole('button', { name: `Ajouter ${objet}` }).click();
  await expect(formulaire(page)).toBeVisible();
}

/** Opens the record sheet of the row showing `libelle`, the way each width offers it. */
async function ouvrirFiche(page: Page, libelle: string, telephone: boolean): Promise<void> {
  if (telephone) {
    await page.getByRole('button', { name: `Actions pour ${libelle}` }).click();
    await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
  } else {
    await page.getByRole('row').filter({ hasText: libelle }).getByRole('button', { name: 'Ouvrir' }).click();
  }
  await expect(page.getByRole('heading', { name: new RegExp(`^Fiche .* — ${libelle}$`) })).toBeVisible();
}

for (const { nom, largeur, hauteur } of [
  { nom: 'bureau', largeur: 1280, hauteur: 900 },
  { nom: 'téléphone', largeur: 375, hauteur: 812 },
]) {
  const telephone = largeur < 640;

  test.describe(`formulaire (${nom})`, () => {
    test.use({ viewport: { width: largeur, height: hauteur } });

    test.beforeEach(async ({ page }) => {
      await entrerDansApplication(page);
    });

    test('a new module1 record starts from its automatic values and is stored as typed', async ({ page }) => {
      await page.clock.setFixedTime(JOUR_FIXE);
      await ouvrirModule(page, 'module1');
      await ouvrirCreation(page, OBJET_M1);
      await expect(page.getByRole('heading', { name: `Enregistrer — ${OBJET_M1}` })).toBeVisible();
      await expect(champ(page, 'Code matière *')).toHaveValue(/^MAT-2026-\d{4}$/);
      await expect(champ(page, 'Date objectif fin *')).toHaveValue('31/12/2026');
      await expect(champ(page, 'Série Bac *')).toHaveValue('Terminale C (Maths-Physique)');
      await expect(champ(page, 'Niveau maîtrise *')).toHaveValue('Prioritaire');
      await expect(champ(page, 'Reste supports (FCFA)')).toHaveValue('0 FCFA');

      await champ(page, 'Matière Terminale *').fill('Philosophie');
      await champ(page, 'Coefficient *').fill('2');
      await champ(page, 'Chapitre prioritaire *').fill('La conscience');
      await champ(page, 'Total chapitres *').fill('6');
      await champ(page, 'Coût annales / livres (FCFA) *').fill('12500');
      await champ(page, 'Déjà acheté (FCFA) *').fill('2500');
      await expect(champ(page, 'Reste supports (FCFA)')).toHaveValue('10\u00A0000 FCFA');
      await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();

      await expect(information(page, /Enregistrement créé avec succès\./)).toBeVisible();
      await expect(formulaire(page)).toHaveCount(0);
      const [stocke] = await lireTable(page, 'matieres_programme');
      expect(stocke).toMatchObject({
        matiere_serie: 'Philosophie',
        coefficient: 2,
        montant_attendu: 12500,
        montant_verse: 2500,
        reste_a_payer: 10000,
        est_exemple: false,
        est_formation: false,
        version_enregistrement: 1,
      });
      expect(await page.evaluate(() => localStorage.getItem('dorven-draft-module1-op'))).toBeNull();
    });

    test('module4 computes what is left to pay while amounts are typed', async ({ page }) => {
      await ouvrirModule(page, 'module4');
      await ouvrirCreation(page, OBJET_M4);
      const reste = champ(page, 'Reste à régler (FCFA)');
      await expect(reste).toHaveAttribute('readonly', '');
      await champ(page, 'Frais prévus (FCFA) *').pressSequentially('8000');
      await expect(reste).toHaveValue('8\u00A0000 FCFA');
      await champ(page, 'Déjà payé (FCFA) *').pressSequentially('5000');
      await expect(reste).toHaveValue('3\u00A0000 FCFA');
      // Without focus an amount field groups its digits with a narrow no-break space.
      await expect(champ(page, 'Frais prévus (FCFA) *')).toHaveValue('8\u202F000');
    });

    test('saving with two required fields empty shows both messages and stores nothing', async ({ page }) => {
      await ouvrirModule(page, 'module1');
      await ouvrirCreation(page, OBJET_M1);
      await champ(page, 'Coefficient *').fill('3');
      await champ(page, 'Total chapitres *').fill('4');
      await champ(page, 'Coût annales / livres (FCFA) *').fill('1000');
      await champ(page, 'Déjà acheté (FCFA) *').fill('0');
      await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();

      await expect(page.getByText('Le champ « Matière Terminale » est obligatoire.')).toBeVisible();
      await expect(page.getByText('Le champ « Chapitre prioritaire » est obligatoire.')).toBeVisible();
      await expect(formulaire(page).getByRole('alert')).toHaveCount(2);
      await expect(champ(page, 'Matière Terminale *')).toHaveAttribute('aria-invalid', 'true');
      expect(await lireTable(page, 'matieres_programme')).toEqual([]);
    });

    test('an abandoned form leaves its draft, which fills the next new form', async ({ page }) => {
      await ouvrirModule(page, 'module1');
      await ouvrirCreation(page, OBJET_M1);
      const code = await champ(page, 'Code matière *').inputValue();
      await champ(page, 'Matière Terminale *').fill('Histoire-Géographie');
      await page.getByRole('button', { name: 'Annuler', exact: true }).last().click();

      const dialogue = page.getByRole('alertdialog', { name: 'Modifications non enregistrées' });
      await expect(dialogue).toContainText('Souhaitez-vous enregistrer avant de quitter');
      await dialogue.getByRole('button', { name: 'Continuer la saisie' }).click();
      await expect(dialogue).toHaveCount(0);
      await expect(champ(page, 'Matière Terminale *')).toHaveValue('Histoire-Géographie');

      // The application's back action leaves the form through the same dialog.
      await retour(page);
      await dialogue.getByRole('button', { name: 'Abandonner' }).click();
      await expect(formulaire(page)).toHaveCount(0);
      expect(await lireTable(page, 'matieres_programme')).toEqual([]);

      await ouvrirCreation(page, OBJET_M1);
      await expect(champ(page, 'Matière Terminale *')).toHaveValue('Histoire-Géographie');
      await expect(champ(page, 'Code matière *')).toHaveValue(code);
    });

    test('an example record saved through the form is no longer an example', async ({ page }) => {
      await chargerExemples(page);
      await ouvrirModule(page, 'module1');
      await ouvrirFiche(page, 'MAT-BAC-002', telephone);
      await expect(page.getByText('Version 1')).toBeVisible();
      await page.getByRole('button', { name: 'Modifier', exact: true }).click();

      await expect(page.getByRole('heading', { name: `Modifier — ${OBJET_M1}` })).toBeVisible();
      await expect(champ(page, 'Reste supports (FCFA)')).toHaveValue('3\u00A0000 FCFA');
      await expect(page.getByRole('button', { name: "S'entraîner sur ce formulaire" })).toHaveCount(0);
      await champ(page, 'Coefficient *').fill('5');
      await page.getByRole('button', { name: 'Mettre à jour' }).click();

      await expect(information(page, /Modifications enregistrées\./)).toBeVisible();
      const stocke = (await lireTable(page, 'matieres_programme')).find((e) => e['id'] === 'ex-module1-2');
      expect(stocke).toMatchObject({ coefficient: 5, est_exemple: false, version_enregistrement: 2 });
      expect(await page.evaluate(() => localStorage.getItem('dorven-draft-module1-op'))).toBeNull();
    });

    test('quick creation stores a complete module1 record and selects it', async ({ page }) => {
      await ouvrirModule(page, 'module4');
      await ouvrirCreation(page, OBJET_M4);
      await page.getByRole('button', { name: `Créer rapidement : ${OBJET_M1}` }).click();
      const dialogue = page.getByRole('dialog', { name: `Création rapide — ${OBJET_M1}` });
      await dialogue.getByRole('button', { name: 'Créer et sélectionner' }).click();
      await expect(dialogue.getByRole('alert')).toHaveText('Le champ « Matière Terminale » est obligatoire.');

      const code = await dialogue.getByLabel('Code matière *').inputValue();
      await dialogue.getByLabel('Matière Terminale *').fill('Anglais');
      await dialogue.getByLabel('Coefficient *').fill('2');
      await dialogue.getByLabel('Chapitre prioritaire *').fill('Compréhension écrite');
      await dialogue.getByLabel('Total chapitres *').fill('8');
      await dialogue.getByLabel('Coût annales / livres (FCFA) *').fill('3000');
      await dialogue.getByLabel('Déjà acheté (FCFA) *').fill('1000');
      await dialogue.getByRole('button', { name: 'Créer et sélectionner' }).click();

      await expect(dialogue).toHaveCount(0);
      await expect(champ(page, 'Matière liée *')).toHaveValue(code);
      await expect(
        information(page, new RegExp(`${OBJET_M1} « ${code} » créé et sélectionné\\.`)),
      ).toBeVisible();
      const [cree] = await lireTable(page, 'matieres_programme');
      expect(cree).toMatchObject({
        code_matiere: code,
        statut: 'Prioritaire',
        reste_a_payer: 2000,
        est_exemple: false,
      });
      // The referencing form is still a creation, so its draft now holds the new reference.
      const brouillon = await page.evaluate(() => localStorage.getItem('dorven-draft-module4-op'));
      expect(JSON.parse(brouillon ?? '{}')).toMatchObject({ code_matiere: code });
    });

    test('the record sheet deletes its record after confirmation', async ({ page }) => {
      await chargerExemples(page);
      await ouvrirModule(page, 'module4');
      await ouvrirFiche(page, 'CNV-BAC-303', telephone);
      await expect(page.getByText('5\u00A0000 FCFA').first()).toBeVisible();
      const supprimer = page.getByRole('button', { name: 'Supprimer', exact: true });
      await supprimer.click();
      const dialogue = page.getByRole('alertdialog', { name: 'Confirmer la suppression' });
      await expect(dialogue.locator('strong')).toHaveText(`cette fiche (${OBJET_M4})`);

      // The keyboard stays in the dialog, Escape cancels, and the focus returns to "Supprimer".
      for (let i = 0; i < 4; i += 1) {
        await page.keyboard.press(i % 2 ? 'Shift+Tab' : 'Tab');
        await page.keyboard.press('Tab');
        expect(await dialogue.evaluate((d) => d.contains(document.activeElement))).toBe(true);
      }
      await page.keyboard.press('Escape');
      await expect(dialogue).toBeHidden();
      await expect(supprimer).toBeFocused();
      await supprimer.click();
      await dialogue.getByRole('button', { name: 'Confirmer la suppression' }).click();

      await expect(information(page, /1 élément\(s\) supprimé\(s\) définitivement\./)).toBeVisible();
      await expect(page.getByRole('heading', { name: /^Fiche / })).toHaveCount(0);
      const ids = (await lireTable(page, 'epreuves_dossier_bac')).map((e) => e['id']);
      expect(ids.sort()).toEqual(['ex-module4-1', 'ex-module4-2']);
    });
  });
}

test.describe('mode formation', () => {
  test('a training form keeps its own draft and stores training records', async ({ page }) => {
    await entrerDansApplication(page);
    await ouvrirModule(page, 'module1');
    await ouvrirCreation(page, OBJET_M1);
    await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).click();
    await expect(page.getByText('Mode formation — Données fictives isolées')).toBeVisible();
    await expect(formulaire(page)).toHaveCount(0);

    await ouvrirCreation(page, OBJET_M1);
    await expect(page.getByRole('button', { name: "S'entraîner sur ce formulaire" })).toHaveCount(0);
    await champ(page, 'Matière Terminale *').fill('Exercice');
    await page.getByRole('button', { name: 'Retour à la liste' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Abandonner' }).click();
    const brouillons = await page.evaluate(() => [
      localStorage.getItem('dorven-draft-module1-form'),
      localStorage.getItem('dorven-draft-module1-op'),
    ]);
    expect(JSON.parse(brouillons[0] ?? '{}')).toMatchObject({ matiere_serie: 'Exercice' });
    expect(brouillons[1]).toBeNull();

    await ouvrirCreation(page, OBJET_M1);
    await champ(page, 'Coefficient *').fill('1');
    await champ(page, 'Chapitre prioritaire *').fill('Essai');
    await champ(page, 'Total chapitres *').fill('1');
    await champ(page, 'Coût annales / livres (FCFA) *').fill('0');
    await champ(page, 'Déjà acheté (FCFA) *').fill('0');
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await expect(information(page, /Enregistrement créé avec succès\./)).toBeVisible();
    const [stocke] = await lireTable(page, 'matieres_programme');
    expect(stocke).toMatchObject({ matiere_serie: 'Exercice', est_formation: true });
  });
});

test.describe('lecteur', () => {
  test('a reader sees no add, edit or quick-creation button', async ({ page }) => {
    await entrerDansApplication(page);
    await chargerExemples(page);
    // The owner's account is turned into a reader behind the application's back, then the page reloads.
    await page.evaluate(
      (base) =>
        new Promise<void>((resoudre, rejeter) => {
          const ouverture = indexedDB.open(base);
          ouverture.onsuccess = () => {
            const db = ouverture.result;
            const transaction = db.transaction('comptes', 'readwrite');
            const comptes = transaction.objectStore('comptes');
            const lecture = comptes.getAll();
            lecture.onsuccess = () => {
              for (const compte of lecture.result as Record<string, unknown>[]) {
                comptes.put({ ...compte, role: 'lecteur' });
              }
            };
            transaction.oncomplete = () => {
              db.close();
              resoudre();
            };
            transaction.onerror = () => rejeter(transaction.error);
          };
          ouverture.onerror = () => rejeter(ouverture.error);
        }),
      BASE,
    );
    await page.reload();
    await entrerDansApplication(page);
    await ouvrirModule(page, 'module4');

    await expect(page.getByText(/ · Lecture seule/)).toBeVisible();
    await expect(page.getByRole('button', { name: `Ajouter ${OBJET_M4}` })).toHaveCount(0);
    await expect(page.getByRole('button', { name: 'Modifier', exact: true })).toHaveCount(0);
    await ouvrirFiche(page, 'CNV-BAC-301', false);
    await expect(page.getByRole('button', { name: 'Modifier', exact: true })).toHaveCount(0);
    await expect(page.getByRole('button', { name: 'Supprimer', exact: true })).toHaveCount(0);
    await expect(page.getByRole('button', { name: /^Créer rapidement/ })).toHaveCount(0);
  });
});
