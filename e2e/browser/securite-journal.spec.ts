import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { retour } from './outils-coquille';
import { creer, installerFauxHote } from './outils-equipe';
import { horsEcran } from './outils-mesures';
import { ecrireLigne, lireTable } from './outils-securite';

test('le journal liste les dernières entrées et sa vérification signale une entrée modifiée', async ({
  page,
}) => {
  await entrerDansApplication(page);
  await page.getByTestId('nav-journal').click();
  const ecran = page.getByTestId('ecran-journal');
  await expect(ecran.getByRole('heading', { name: "Journal d'audit chaîné (SHA-256)" })).toBeVisible();
  await expect(ecran.getByRole('columnheader')).toHaveText([
    'Horodatage UTC',
    'Utilisateur',
    'Action',
    'Cible',
    'Empreinte',
  ]);
  const [entree] = await lireTable<{ horodatage: string; hash_courant: string }>(page, 'journal');
  const cellules = ecran.getByRole('row').nth(1).getByRole('cell');
  await expect(cellules).toHaveText([
    entree!.horodatage.replace('T', ' ').slice(0, 19),
    'Awa',
    'INITIALISATION',
    'appareil_maitre',
    entree!.hash_courant.slice(0, 12),
  ]);
  await expect(page.getByTestId('resultat-journal')).toHaveCount(0);

  await page.getByTestId('btn-verifier-journal').click();
  await expect(page.getByTestId('resultat-journal')).toHaveText('Chaîne SHA-256 intacte (1 entrées).');

  await ecrireLigne(page, 'journal', { ...entree, details: 'Entreprise falsifiée' });
  await page.getByTestId('btn-verifier-journal').click();
  await expect(page.getByTestId('resultat-journal')).toHaveText("Anomalie détectée à l'index 0.");
});

/** The label each journal cell shows before its value, and whether the value keeps to one line. */
function cartesJournal(page: Page) {
  return page.locator('[data-testid="ecran-journal"] tbody tr').evaluateAll((rangees) =>
    rangees.map((rangee) => {
      const cellules = [...rangee.querySelectorAll<HTMLElement>('td')];
      const action = rangee.querySelector<HTMLElement>('.dorven-journal-action');
      const texte = action?.firstChild;
      const plage = document.createRange();
      if (texte) plage.selectNodeContents(texte);
      const lignes = new Set([...plage.getClientRects()].map((r) => Math.round(r.top)));
      return {
        libelles: cellules.map((c) => getComputedStyle(c, '::before').content.replace(/^"|"$/g, '')),
        action: action?.innerText ?? '',
        actionSurUneLigne: lignes.size === 1,
      };
    }),
  );
}

for (const largeur of [320, 375]) {
  test(`à ${largeur} px, chaque entrée du journal est une carte étiquetée qui tient dans l’écran`, async ({
    page,
  }) => {
    await installerFauxHote(page);
    await page.setViewportSize({ width: largeur, height: 800 });
    await entrerDansApplication(page);
    const plus = async (entree: string) => {
      await page.getByTestId('btn-nav-plus').click();
      await page.getByRole('navigation', { name: 'Menu Plus' }).getByRole('button', { name: entree }).click();
    };
    // A collaborator's creation writes the longest action code of the journal.
    await plus('Équipe & Wi-Fi');
    await page.getByTestId('btn-toggle-wifi').click();
    await creer(page, 'Awa Tuteur', 'tuteur1', 'secret1', '123456');
    await expect(page.getByTestId('bloc-invitation')).toBeVisible();
    await retour(page);
    await plus('Audit SHA-256');

    const ecran = page.getByTestId('ecran-journal');
    await expect(ecran.getByRole('cell', { name: 'AJOUT_COLLABORATEUR' })).toBeVisible();
    const cartes = await cartesJournal(page);
    expect(cartes.map((c) => c.action)).toContain('INITIALISATION');
    for (const carte of cartes) {
      expect(carte.libelles).toEqual(['Horodatage UTC', 'Utilisateur', 'Action', 'Cible']);
      expect(carte.actionSurUneLigne, carte.action).toBe(true);
    }
    expect(await horsEcran(page, '[data-testid="ecran-journal"]')).toEqual([]);
    await expect(ecran.locator('tbody tr').first().locator('td').nth(3)).toBeInViewport({ ratio: 1 });
  });
}
