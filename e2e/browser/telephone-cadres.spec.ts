import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { retour } from './outils-coquille';
import { chargerExemples } from './outils-liste';
import { boutonsDebordes, horsEcran, listesCoupees } from './outils-mesures';

// The phone screens that used to spill over their frame, measured at the two narrowest phone widths: every
// control lies inside the window, no label runs past its button, and a question reads inside its frame.

/** Opens a place of the phone's "Plus" menu, going back first to a screen that shows the bottom bar. */
async function ouvrirParPlus(page: Page, entree: string): Promise<void> {
  const plus = page.getByTestId('btn-nav-plus');
  while (!(await plus.isVisible())) await retour(page);
  await plus.click();
  await page.getByRole('navigation', { name: 'Menu Plus' }).getByRole('button', { name: entree }).click();
}

/** Everything that spills out of the part of the screen under `racine`. */
async function debordements(page: Page, racine: string): Promise<string[]> {
  return [...(await horsEcran(page, racine)), ...(await boutonsDebordes(page, racine))];
}

/** Questions whose text crosses their frame's top edge or reaches past its sides. */
function questionsHorsCadre(page: Page): Promise<string[]> {
  return page.locator('.dorven-quiz-question').evaluateAll((cadres) =>
    cadres.flatMap((cadre) => {
      const legende = cadre.querySelector('legend');
      if (!legende) return [];
      const c = cadre.getBoundingClientRect();
      const l = legende.getBoundingClientRect();
      const bord = parseFloat(getComputedStyle(cadre).borderTopWidth);
      const dedans = l.top >= c.top + bord - 0.5 && l.left >= c.left && l.right <= c.right + 0.5;
      return dedans ? [] : [legende.textContent ?? ''];
    }),
  );
}

for (const largeur of [320, 375]) {
  test(`à ${largeur} px, premier démarrage, fiche, bandeau de formation, identité et évaluation tiennent dans l’écran`, async ({
    page,
  }) => {
    test.slow();
    await page.setViewportSize({ width: largeur, height: 800 });
    await page.goto('./');
    await expect(page.getByTestId('champ-pays')).toBeVisible();
    expect(await listesCoupees(page, '[data-testid="ecran-initialisation"]'), 'premier démarrage').toEqual(
      [],
    );
    await entrerDansApplication(page);
    await chargerExemples(page);

    await page.getByTestId('accueil-module1').click();
    // The status filter beside the search reads each status whole.
    expect(await listesCoupees(page, '.dorven-liste-barre'), 'filtre').toEqual([]);
    await page.getByRole('button', { name: 'Actions pour MAT-BAC-001' }).click();
    await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
    await expect(page.getByRole('button', { name: 'WhatsApp' })).toBeVisible();
    expect(await debordements(page, '.dorven-fiche-actions'), 'fiche').toEqual([]);

    await ouvrirParPlus(page, 'Paramètres');
    await expect(page.locator('#parametres-identite')).toBeVisible();
    // Every country reads whole, the longest ones included.
    expect(await listesCoupees(page, '#parametres-identite'), 'pays').toEqual([]);
    expect(await debordements(page, '#parametres-identite'), 'identité').toEqual([]);

    await ouvrirParPlus(page, 'Formation');
    await page.getByTestId('evaluer-module1').click();
    await expect(page.getByTestId('quiz-formation').locator('fieldset')).toHaveCount(5);
    expect(await questionsHorsCadre(page), 'questions').toEqual([]);
    expect(await debordements(page, '[data-testid="quiz-formation"]'), 'évaluation').toEqual([]);
    await page.getByRole('button', { name: 'Annuler' }).click();

    await page
      .getByTestId('formation-module2')
      .getByRole('button', { name: "S'entraîner en mode formation" })
      .click();
    const banniere = page.getByTestId('banniere-formation');
    await expect(banniere).toBeVisible();
    expect(await debordements(page, '[data-testid="banniere-formation"]'), 'bandeau').toEqual([]);
    const bouton = await banniere.getByRole('button', { name: 'Revenir au mode opérationnel' }).boundingBox();
    expect(bouton?.height).toBeGreaterThanOrEqual(44);
  });
}
