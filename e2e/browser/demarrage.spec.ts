import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { ajouterCompte } from './outils-securite';

interface PremierEcran {
  ecran: string | null;
  imagesEnAttente: string[];
  inter: boolean;
  compte: string | null;
}

// Records, as the page's root changes, whether the placeholder was ever drawn and what the first gate held
// the moment it entered the document.
async function observerDepart(page: Page) {
  await page.addInitScript(() => {
    const suivi = { chargementVu: false, premier: null as PremierEcran | null };
    Object.assign(window, { __depart: suivi });
    new MutationObserver(() => {
      const racine = document.getElementById('root');
      if (!racine) return;
      if (racine.textContent?.includes('Chargement de')) suivi.chargementVu = true;
      const ecran = racine.querySelector(
        '[data-testid="ecran-initialisation"], [data-testid="ecran-connexion"]',
      );
      if (!ecran || suivi.premier) return;
      const images = [...racine.querySelectorAll('img')];
      const compte = racine.querySelector<HTMLSelectElement | HTMLInputElement>(
        '[data-testid="login-identifiant"]',
      );
      suivi.premier = {
        ecran: ecran.getAttribute('data-testid'),
        // Images whose bytes had not all arrived when the screen entered the document.
        imagesEnAttente: images
          .filter(
            (i) =>
              !performance
                .getEntriesByName(i.src)
                .some((e) => (e as PerformanceResourceTiming).responseEnd > 0),
          )
          .map((i) => i.src),
        inter: [400, 600, 700].every((g) => document.fonts.check(`${g} 16px Inter`)),
        compte: compte?.value ?? null,
      };
    }).observe(document, { childList: true, subtree: true });
  });
}

const lireDepart = (page: Page) =>
  page.evaluate(
    () => (window as unknown as { __depart: { chargementVu: boolean; premier: PremierEcran } }).__depart,
  );

test('un appareil neuf dessine directement l’initialisation, logos et police Inter compris', async ({
  page,
}) => {
  await observerDepart(page);
  await page.goto('./');
  await expect(page.getByTestId('ecran-initialisation')).toBeVisible();
  // Whether the placeholder showed depends on the machine's speed (it waits 400 ms), so it is not checked.
  expect((await lireDepart(page)).premier).toEqual({
    ecran: 'ecran-initialisation',
    imagesEnAttente: [],
    inter: true,
    compte: null,
  });
  const police = await page
    .getByTestId('ecran-initialisation')
    .evaluate((e) => getComputedStyle(e).fontFamily);
  expect(police.split(',')[0]?.trim().replace(/['"]/g, '')).toBe('Inter');
});

test('au redémarrage, le premier écran de verrouillage propose déjà le dernier compte déverrouillé, et le tableau de bord compte les fiches', async ({
  page,
}) => {
  await entrerDansApplication(page);
  await ajouterCompte(page, {
    identifiant: 'Binta',
    nomComplet: 'Binta Diallo',
    role: 'gestionnaire',
    pin: '654321',
  });
  await page.getByTestId('bouton-verrouiller').click();
  await entrerDansApplication(page, { identifiant: 'Binta', pin: '654321' });
  await page.getByTestId('bouton-verrouiller').click();

  await observerDepart(page);
  await page.reload();
  await expect(page.getByTestId('ecran-connexion')).toBeVisible();
  const { premier } = await lireDepart(page);
  expect(premier).toMatchObject({ ecran: 'ecran-connexion', imagesEnAttente: [], inter: true });
  expect(premier.compte?.toLowerCase()).toBe('binta');

  await entrerDansApplication(page);
  await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
  await expect(page.getByTestId('kpi-total')).toHaveText('15');
});
