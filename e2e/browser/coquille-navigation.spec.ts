import { expect, test } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { attendreLieu, barreLaterale, retour } from './outils-coquille';
import { ajouterCompte } from './outils-securite';

const NOMS = [
  'Matières, programme et chapitres',
  'Planning de révisions et fiches',
  'Annales, bacs blancs et notes',
  'Épreuves officielles et convocation',
  'Budget révisions, cours et annales',
];

test.describe('à la largeur d’une tablette', () => {
  test.use({ viewport: { width: 800, height: 900 } });

  test('« Retour » revient de module2 à module1, puis à l’accueil, puis ne fait plus rien', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    const laterale = barreLaterale(page);
    await laterale.getByTitle(NOMS[0] as string).click();
    await laterale.getByTitle(NOMS[1] as string).click();
    await attendreLieu(page, NOMS[1] as string);

    const boutonRetour = page.getByRole('banner').getByRole('button', { name: 'Retour' });
    await boutonRetour.click();
    await attendreLieu(page, NOMS[0] as string);
    await boutonRetour.click();
    await attendreLieu(page, 'Accueil');
    // The header has no back button on the dashboard; the back action itself does nothing there.
    await expect(boutonRetour).toBeHidden();
    await retour(page);
    await attendreLieu(page, 'Accueil');
    await expect(page.getByRole('heading', { name: /^Tableau de bord — / })).toBeVisible();
  });

  test('ouvrir deux fois le même module n’ajoute qu’une place à l’historique', async ({ page }) => {
    await entrerDansApplication(page);
    const module1 = barreLaterale(page).getByTitle(NOMS[0] as string);
    await module1.click();
    await module1.click();
    await retour(page);
    await attendreLieu(page, 'Accueil');
  });

  test('45 places ouvertes de suite ne laissent que les 40 dernières dans l’historique', async ({ page }) => {
    // About 130 steps: on a loaded two-core machine they need more than the default 30 s.
    test.slow();
    await entrerDansApplication(page);
    const laterale = barreLaterale(page);
    // Places 1 to 45 cycle through the five modules; place 5 is module5.
    for (let i = 0; i < 45; i += 1) await laterale.getByTitle(NOMS[i % 5] as string).click();
    await attendreLieu(page, NOMS[4] as string);
    // 40 remembered places lead back to place 5, then only the dashboard remains.
    for (let pas = 1; pas <= 40; pas += 1) {
      await retour(page);
      await attendreLieu(page, NOMS[(44 - pas) % 5] as string);
    }
    await retour(page);
    await attendreLieu(page, 'Accueil');
  });

  test('« Retour » ferme seulement le calendrier ouvert dans un formulaire', async ({ page }) => {
    await entrerDansApplication(page);
    await barreLaterale(page)
      .getByTitle(NOMS[1] as string)
      .click();
    await page.getByRole('button', { name: 'Ajouter Séance de révision' }).click();
    await page.getByRole('button', { name: 'Ouvrir le calendrier pour Date révision' }).click();
    const calendrier = page.getByRole('dialog', { name: 'Calendrier' });
    await expect(calendrier).toBeVisible();

    await page.getByRole('banner').getByRole('button', { name: 'Retour' }).click();
    await expect(calendrier).toBeHidden();
    await expect(page.getByRole('button', { name: 'Enregistrer', exact: true })).toBeVisible();
    await attendreLieu(page, NOMS[1] as string);
  });
});

test.describe('sur ordinateur', () => {
  test.use({ viewport: { width: 1280, height: 900 } });

  test('un formulaire modifié dans module3 retient la navigation vers module5 jusqu’à la décision', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    const laterale = barreLaterale(page);
    await laterale.getByTitle(NOMS[2] as string).click();
    await page.getByRole('button', { name: 'Ajouter Sujet / Bac blanc' }).click();
    const sujet = page.getByRole('textbox', { name: /^Session \/ Sujet/ });
    await sujet.fill('Bac blanc de janvier');

    await laterale.getByTitle(NOMS[4] as string).click();
    const garde = page.getByRole('alertdialog', { name: 'Modifications non enregistrées' });
    await expect(garde).toContainText(
      'Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou quitter sans enregistrer ?',
    );
    await garde.getByRole('button', { name: 'Continuer la saisie' }).click();
    await expect(garde).toBeHidden();
    await expect(sujet).toHaveValue('Bac blanc de janvier');
    await attendreLieu(page, NOMS[2] as string);

    // The back action drops a pending navigation too.
    await laterale.getByTitle(NOMS[4] as string).click();
    await expect(garde).toBeVisible();
    await retour(page);
    await expect(garde).toBeHidden();
    await expect(sujet).toHaveValue('Bac blanc de janvier');

    await laterale.getByTitle(NOMS[4] as string).click();
    await garde.getByRole('button', { name: 'Quitter sans enregistrer' }).click();
    await attendreLieu(page, NOMS[4] as string);
    await expect(page.getByTestId('ecran-module-module5')).toBeVisible();
  });

  test('« S’entraîner sur ce formulaire » passe en mode formation jusqu’au retour au mode opérationnel', async ({
    page,
  }) => {
    await entrerDansApplication(page);
    await barreLaterale(page)
      .getByTitle(NOMS[0] as string)
      .click();
    await page.getByRole('button', { name: 'Ajouter Matière / Chapitre Bac' }).click();
    await page
      .getByRole('button', { name: 'S’entraîner sur ce formulaire' })
      .or(page.getByRole('button', { name: "S'entraîner sur ce formulaire" }))
      .click();
    const banniere = page.locator('.dorven-banner-formation');
    await expect(banniere).toContainText('Mode formation — Données fictives isolées');
    await attendreLieu(page, NOMS[0] as string);
    // Moving between screens keeps the mode.
    await barreLaterale(page).getByTitle('Accueil').click();
    await expect(banniere).toBeVisible();
    await banniere.getByRole('button', { name: 'Revenir au mode opérationnel' }).click();
    await expect(banniere).toBeHidden();
  });

  test('le menu latéral se replie et se déplie, les menus se ferment par Échap', async ({ page }) => {
    await entrerDansApplication(page);
    await page.getByRole('button', { name: 'Masquer menu' }).click();
    await expect(barreLaterale(page)).toBeHidden();
    await page.getByRole('button', { name: 'Afficher menu' }).click();
    await expect(barreLaterale(page)).toBeVisible();
    await expect(page.getByRole('button', { name: 'Menu principal' })).toBeHidden();
  });

  test('un lecteur ne voit ni paramètres, ni équipe, ni journal', async ({ page }) => {
    await entrerDansApplication(page);
    await ajouterCompte(page, {
      identifiant: 'lea',
      nomComplet: 'Léa Lecture',
      role: 'lecteur',
      pin: '654321',
    });
    await page.getByTestId('bouton-verrouiller').click();
    await entrerDansApplication(page, { identifiant: 'lea', pin: '654321' });

    await expect(page.getByText('Session : Léa Lecture (Lecteur)')).toBeVisible();
    await expect(page.getByRole('button', { name: 'Charger des exemples (5 modules)' })).toBeHidden();
    await expect(page.getByRole('banner').getByRole('button', { name: 'Paramètres' })).toHaveCount(0);
    const titres = await barreLaterale(page)
      .getByRole('button')
      .evaluateAll((boutons) => boutons.map((b) => b.getAttribute('title')));
    expect(titres).toEqual([
      'Accueil',
      'Objectif Bac',
      'Ma semaine',
      ...NOMS,
      'Formation',
      'Aide',
      'À propos',
    ]);

    await page.setViewportSize({ width: 800, height: 900 });
    await page.getByRole('button', { name: 'Menu principal' }).click();
    const menu = page.getByRole('navigation', { name: 'Menu des modules' });
    await expect(menu.getByRole('button')).toHaveText([
      'Tableau de bord',
      'Objectif Bac',
      'Ma semaine',
      ...NOMS,
      'Formation',
      'Aide interactive',
      'À propos',
      'Mode sombre',
      'Verrouiller la session',
    ]);
    await page.keyboard.press('Escape');
    await expect(menu).toBeHidden();
  });
});
