import { expect, test } from '@playwright/test';
import { entrerDansApplication } from './outils';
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
