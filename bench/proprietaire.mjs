// The page benches start from a fresh browser context: the owner's account is created, the dashboard shown.
export async function creerProprietaire(page, adresse, identifiant = 'Banc', pin = '123456') {
  await page.goto(adresse);
  await page.getByTestId('ecran-initialisation').waitFor({ timeout: 30_000 });
  await page.getByTestId('champ-identifiant').fill(identifiant);
  await page.getByTestId('champ-pin').fill(pin);
  await page.getByTestId('bouton-creer-proprietaire').click();
  await page.getByTestId('bouton-verrouiller').waitFor({ timeout: 30_000 });
}
