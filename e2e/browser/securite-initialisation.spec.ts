import { expect, test } from '@playwright/test';
import { lireTable } from './outils-securite';

test("le premier démarrage crée le Propriétaire depuis l'étape 1, que le verrouillage accepte en awa et en AWA", async ({
  page,
}) => {
  await page.goto('./');
  const ecran = page.getByTestId('ecran-initialisation');
  await expect(ecran).toBeVisible();
  await expect(page.getByTestId('champ-identifiant')).toHaveValue('proprietaire');
  await expect(page.getByTestId('champ-pays')).toHaveValue('CG');
  await expect(page.getByTestId('champ-pays').locator('option:checked')).toHaveText(
    'République du Congo (+242 — FCFA)',
  );
  await expect(page.getByTestId('champ-pin')).toHaveAttribute('inputmode', 'numeric');
  await expect(page.getByTestId('champ-pin')).toHaveAttribute('type', 'password');

  await page.getByTestId('champ-identifiant').fill('  Awa ');
  // Typed key by key, letters and the dash are dropped and input stops at six digits.
  await page.getByTestId('champ-pin').pressSequentially('12a4-56789');
  await expect(page.getByTestId('champ-pin')).toHaveValue('124567');
  await page.getByTestId('champ-pays').selectOption('SN');
  await page.getByTestId('bouton-creer-proprietaire').click();
  await expect(page.getByTestId('bouton-verrouiller')).toBeVisible();

  const [compte] = await lireTable(page, 'comptes');
  expect(compte).toMatchObject({
    identifiant: 'Awa',
    nom_affiche: 'Awa',
    nom_complet: 'Awa',
    role: 'proprietaire',
    actif: true,
  });
  expect(compte?.sel_hex).toMatch(/^[0-9a-f]{32}$/);
  expect(compte?.pin_hash_hex).toMatch(/^[0-9a-f]{64}$/);
  const [parametre] = await lireTable<{ cle: string; valeur: Record<string, unknown> }>(page, 'parametres');
  expect(parametre?.valeur).toMatchObject({
    nomOrganisme: 'Mon Entreprise',
    villeSignature: 'Brazzaville',
    signataireFonction: 'Le Directeur',
    signataireNom: '',
    paysCode: 'SN',
    devise: 'FCFA',
    mentionsDroite: 'Sénégal\nDevise : FCFA (XOF)',
  });
  const [entree] = await lireTable(page, 'journal');
  expect(entree).toMatchObject({
    action: 'INITIALISATION',
    cible: 'appareil_maitre',
    details: 'Mon Entreprise',
    utilisateur: 'Awa',
  });
  expect(await page.evaluate(() => localStorage.getItem('dorven-assistant-draft-v1'))).toBeNull();
  expect(await page.evaluate(() => sessionStorage.getItem('dorven-session-uid'))).toBe(compte?.id);

  for (const saisie of ['awa', 'AWA']) {
    await page.getByTestId('bouton-verrouiller').click();
    await expect(page.getByTestId('ecran-connexion')).toBeVisible();
    await expect(page.getByTestId('connexion-sous-titre')).toHaveText('Session verrouillée manuellement.');
    expect(await page.evaluate(() => sessionStorage.getItem('dorven-session-uid'))).toBeNull();
    // A single active account is typed, not chosen from a list.
    const identifiant = page.getByTestId('login-identifiant');
    await expect(identifiant).toHaveJSProperty('tagName', 'INPUT');
    await expect(identifiant).toHaveValue('Awa');
    await identifiant.fill(saisie);
    await page.getByTestId('login-pin').fill('124567');
    await page.getByTestId('bouton-deverrouiller').click();
    await expect(page.getByTestId('bouton-verrouiller')).toBeVisible();
  }
});

test("le brouillon reprend l'étape et les champs sans jamais garder le PIN, et les règles s'affichent à toute étape", async ({
  page,
}) => {
  await page.goto('./');
  await page.getByTestId('champ-identifiant').fill('Mme Ndoye');
  await page.getByTestId('champ-pin').fill('9876');
  await page.getByRole('button', { name: 'Configurer ma structure' }).click();
  await page.getByLabel('Nom de votre structure').fill('  Lycée Savorgnan ');
  await page.getByLabel('Fonction du signataire').fill('   ');

  // The short PIN is refused from step 2 as well.
  await page.getByTestId('bouton-creer-proprietaire').click();
  await expect(page.getByRole('alert')).toHaveText('Le code PIN doit comporter exactement 6 chiffres.');

  await page.reload();
  await expect(page.getByLabel('Nom de votre structure')).toHaveValue('  Lycée Savorgnan ');
  const brouillon = await page.evaluate(() => localStorage.getItem('dorven-assistant-draft-v1'));
  expect(JSON.parse(brouillon ?? '{}')).toEqual({
    etape: 2,
    identifiant: 'Mme Ndoye',
    nomOrganisme: '  Lycée Savorgnan ',
    paysCode: 'CG',
    villeSignature: 'Brazzaville',
    signataireNom: '',
    signataireFonction: '   ',
  });

  await page.getByRole('button', { name: 'Précédent' }).click();
  await expect(page.getByTestId('champ-identifiant')).toHaveValue('Mme Ndoye');
  await expect(page.getByTestId('champ-pin')).toHaveValue('');
  await page.getByTestId('champ-identifiant').fill('   ');
  await page.getByTestId('bouton-creer-proprietaire').click();
  await expect(page.getByRole('alert')).toHaveText("L'identifiant Propriétaire est obligatoire.");

  await page.getByTestId('champ-identifiant').fill('Mme Ndoye');
  await page.getByTestId('champ-pin').fill('246810');
  await page.getByTestId('bouton-creer-proprietaire').click();
  await expect(page.getByTestId('bouton-verrouiller')).toBeVisible();
  const [parametre] = await lireTable<{ valeur: Record<string, unknown> }>(page, 'parametres');
  expect(parametre?.valeur).toMatchObject({
    nomOrganisme: 'Lycée Savorgnan',
    signataireFonction: 'Le Responsable',
  });
});
