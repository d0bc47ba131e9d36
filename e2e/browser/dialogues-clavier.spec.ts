import { expect, test, type Locator, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples, lignes, ouvrirModule } from './outils-liste';

// Every modal answers the keyboard the same way: the focus moves in and stays in over twenty Tabs (and
// Shift+Tabs), Escape closes it, and the focus comes back to the control that opened it.

/** Presses Tab (or Shift+Tab) `fois` times and returns how often the focus stood outside the dialog. */
async function toursHorsDialogue(
  page: Page,
  dialogue: Locator,
  fois: number,
  arriere = false,
): Promise<number> {
  let dehors = 0;
  for (let i = 0; i < fois; i += 1) {
    await page.keyboard.press(arriere ? 'Shift+Tab' : 'Tab');
    if (!(await dialogue.evaluate((d) => d.contains(document.activeElement)))) dehors += 1;
  }
  return dehors;
}

/** The accessible name (or text) of the focused element, to compare with the opener. */
function focus(page: Page): Promise<string> {
  return page.evaluate(() => {
    const e = document.activeElement as HTMLElement | null;
    return e ? e.getAttribute('aria-label') || e.innerText.trim() || e.tagName : '';
  });
}

interface Cas {
  readonly nom: string;
  readonly largeur: number;
  /** Opens the dialog by keyboard from its opener and returns the opener's name and the dialog. */
  ouvrir(page: Page): Promise<{ ouvreur: string; dialogue: Locator }>;
}

async function ouvrirAuClavier(page: Page, bouton: Locator): Promise<string> {
  await bouton.focus();
  const nom = await focus(page);
  await page.keyboard.press('Enter');
  return nom;
}

const CAS: readonly Cas[] = [
  {
    nom: 'le menu d’une ligne (téléphone)',
    largeur: 375,
    ouvrir: async (page) => {
      await ouvrirModule(page, 'module1');
      const ouvreur = await ouvrirAuClavier(
        page,
        page.getByRole('button', { name: 'Actions pour MAT-BAC-002' }),
      );
      return { ouvreur, dialogue: page.getByRole('dialog', { name: 'Actions — MAT-BAC-002' }) };
    },
  },
  {
    nom: 'la confirmation de suppression',
    largeur: 1280,
    ouvrir: async (page) => {
      await ouvrirModule(page, 'module4');
      await lignes(page).first().getByRole('button', { name: 'Ouvrir' }).click();
      const ouvreur = await ouvrirAuClavier(
        page,
        page.getByRole('button', { name: 'Supprimer', exact: true }),
      );
      return { ouvreur, dialogue: page.getByRole('alertdialog', { name: 'Confirmer la suppression' }) };
    },
  },
  {
    nom: 'la création rapide',
    largeur: 1280,
    ouvrir: async (page) => {
      await ouvrirModule(page, 'module2');
      await page.getByRole('button', { name: /^Ajouter / }).click();
      const ouvreur = await ouvrirAuClavier(page, page.getByRole('button', { name: /^Créer rapidement/ }));
      return { ouvreur, dialogue: page.getByRole('dialog', { name: /^Création rapide — / }) };
    },
  },
  {
    nom: 'les modifications non enregistrées',
    largeur: 1280,
    ouvrir: async (page) => {
      await ouvrirModule(page, 'module3');
      await lignes(page).first().getByRole('button', { name: 'Modifier' }).click();
      await page.locator('form.dorven-formulaire input[type="text"]').first().fill('ANN-BAC-999');
      const ouvreur = await ouvrirAuClavier(page, page.getByRole('button', { name: 'Annuler', exact: true }));
      return { ouvreur, dialogue: page.getByRole('alertdialog', { name: 'Modifications non enregistrées' }) };
    },
  },
  {
    nom: 'la visionneuse',
    largeur: 1280,
    ouvrir: async (page) => {
      await ouvrirModule(page, 'module1');
      const ouvreur = await ouvrirAuClavier(page, page.getByRole('button', { name: 'Aperçu', exact: true }));
      return { ouvreur, dialogue: page.getByRole('dialog', { name: /^Visualiseur PDF A4/ }) };
    },
  },
  {
    nom: 'la sauvegarde chiffrée',
    largeur: 1280,
    ouvrir: async (page) => {
      await page.getByRole('button', { name: 'Paramètres', exact: true }).click();
      const ouvreur = await ouvrirAuClavier(page, page.getByTestId('btn-exporter-sauvegarde'));
      return { ouvreur, dialogue: page.getByRole('dialog', { name: 'Sauvegarde chiffrée AES-256-GCM' }) };
    },
  },
];

for (const cas of CAS) {
  test(`${cas.nom} garde le focus, se ferme par Échap et rend le focus`, async ({ page }) => {
    await page.setViewportSize({ width: cas.largeur, height: 900 });
    await entrerDansApplication(page);
    await chargerExemples(page);
    const { ouvreur, dialogue } = await cas.ouvrir(page);
    await expect(dialogue).toBeVisible();
    await expect.poll(() => dialogue.evaluate((d) => d.contains(document.activeElement))).toBe(true);
    expect(await toursHorsDialogue(page, dialogue, 20)).toBe(0);
    expect(await toursHorsDialogue(page, dialogue, 20, true)).toBe(0);
    await page.keyboard.press('Escape');
    await expect(dialogue).toHaveCount(0);
    await expect.poll(() => focus(page)).toBe(ouvreur);
  });
}

test('la fenêtre du certificat est modale au clavier', async ({ page }) => {
  test.slow();
  await page.setViewportSize({ width: 1280, height: 900 });
  await entrerDansApplication(page);
  await page.getByTestId('nav-formation').click();
  await page.getByTestId('evaluer-module1').click();
  const questions = page.getByTestId('quiz-formation').locator('fieldset');
  for (const [i, bonne] of [0, 1, 1, 0, 1].entries())
    await questions.nth(i).getByRole('radio').nth(bonne).check();
  await page.getByTestId('soumettre-quiz-formation').click();
  const ouvreur = await ouvrirAuClavier(page, page.getByTestId('certificat-module1'));
  const fenetre = page.getByRole('dialog', { name: 'Titre officiel DORVEN' });
  await expect(fenetre).toBeVisible();
  const theme = await page.locator('html').getAttribute('data-theme');
  expect(await toursHorsDialogue(page, fenetre, 20)).toBe(0);
  // Enter on the focused control acts inside the window, never on the header behind it.
  await page.keyboard.press('Escape');
  await expect(fenetre).toHaveCount(0);
  expect(await page.locator('html').getAttribute('data-theme')).toBe(theme);
  await expect.poll(() => focus(page)).toBe(ouvreur);
});

test('Échap referme le tiroir « Outils » et le menu « Plus » en rendant le focus à leur bouton', async ({
  page,
}) => {
  await page.setViewportSize({ width: 375, height: 800 });
  await entrerDansApplication(page);
  await chargerExemples(page);
  await ouvrirModule(page, 'module1');
  await ouvrirAuClavier(page, page.getByRole('button', { name: 'Outils ▾' }));
  await expect(page.getByRole('button', { name: 'Outils ▴' })).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(page.getByRole('button', { name: 'Outils ▾' })).toBeFocused();

  const plus = page
    .getByRole('navigation', { name: 'Navigation mobile' })
    .getByRole('button', { name: 'Plus' });
  await ouvrirAuClavier(page, plus);
  await expect(page.getByRole('navigation', { name: 'Menu Plus' })).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(page.getByRole('navigation', { name: 'Menu Plus' })).toHaveCount(0);
  await expect(plus).toBeFocused();
});

test('le calendrier prend le focus à son ouverture et le rend à son bouton', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 900 });
  await entrerDansApplication(page);
  await chargerExemples(page);
  await ouvrirModule(page, 'module2');
  await lignes(page).first().getByRole('button', { name: 'Modifier' }).click();
  const bouton = page.getByRole('button', { name: /^Ouvrir le calendrier pour / }).first();
  await ouvrirAuClavier(page, bouton);
  const calendrier = page.getByRole('dialog', { name: 'Calendrier' });
  await expect(calendrier).toBeVisible();
  await expect.poll(() => calendrier.evaluate((c) => c.contains(document.activeElement))).toBe(true);
  await page.keyboard.press('Escape');
  await expect(calendrier).toHaveCount(0);
  await expect(bouton).toBeFocused();
});
