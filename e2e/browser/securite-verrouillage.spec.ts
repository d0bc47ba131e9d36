import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { ajouterCompte, tenirTable } from './outils-securite';

/** A tutor whose account the owner revoked. */
const ANCIEN_REVOQUE = {
  identifiant: 'ancien',
  nomComplet: 'Ancien Tuteur',
  role: 'gestionnaire',
  pin: '111111',
  actif: false,
};

/** A second active account: the lock screen then offers a list. */
const BINTA_LECTRICE = { identifiant: 'Binta', nomComplet: 'Binta Diallo', role: 'lecteur', pin: '654321' };

const RAISON_DEMARRAGE = 'Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.';

async function verrouiller(page: Page) {
  await page.getByTestId('bouton-verrouiller').click();
  await expect(page.getByTestId('ecran-connexion')).toBeVisible();
}

test('le verrouillage suit la saisie du PIN, refuse chaque erreur avec son message et reste verrouillé', async ({
  page,
}) => {
  await entrerDansApplication(page);
  await verrouiller(page);
  const pin = page.getByTestId('login-pin');
  const etat = page.getByTestId('login-pin-etat');
  const points = page.locator('.dorven-pin-dots .dorven-pin-dot');
  const remplis = page.locator('.dorven-pin-dots .dorven-pin-dot.rempli');
  const erreur = page.getByRole('alert');
  await expect(pin).toHaveAttribute('placeholder', '••••••');
  await expect(pin).toHaveAttribute('autocomplete', 'current-password');
  await expect(points).toHaveCount(6);
  await expect(etat).toHaveText('Saisissez vos 6 chiffres');

  // Pasted text keeps its digits only, six at most.
  await pin.fill('12a4-56789');
  await expect(pin).toHaveValue('124567');
  await expect(remplis).toHaveCount(6);
  await expect(etat).toHaveText('PIN complet — prêt à déverrouiller');
  await pin.fill('123');
  await expect(remplis).toHaveCount(3);
  await expect(etat).toHaveText('3 / 6 chiffres saisis');

  const cas = [
    {
      identifiant: '  ',
      pin: '123456',
      message: 'Sélectionnez ou saisissez votre identifiant.',
      vide: false,
    },
    {
      identifiant: 'Awa',
      pin: '123',
      message: 'Saisissez votre code PIN personnel à 6 chiffres.',
      vide: false,
    },
    {
      identifiant: 'Moussa',
      pin: '123456',
      message: 'Identifiant introuvable sur cet appareil.',
      vide: false,
    },
    { identifiant: 'awa', pin: '654321', message: 'Code PIN incorrect. Veuillez réessayer.', vide: true },
  ];
  for (const c of cas) {
    await page.getByTestId('login-identifiant').fill(c.identifiant);
    await pin.fill(c.pin);
    await page.getByTestId('bouton-deverrouiller').click();
    await expect(erreur).toHaveText(c.message);
    await expect(pin).toHaveValue(c.vide ? '' : c.pin);
    await expect(page.getByTestId('ecran-connexion')).toBeVisible();
    await expect(page.getByTestId('bouton-verrouiller')).toBeHidden();
  }
  // Editing a field clears the message.
  await pin.fill('1');
  await expect(erreur).toBeHidden();
});

test('un rechargement garde la session ouverte ; une nouvelle fenêtre démarre verrouillée', async ({
  page,
  context,
}) => {
  await entrerDansApplication(page);
  await page.reload();
  await expect(page.getByTestId('bouton-verrouiller')).toBeVisible();
  await expect(page.getByTestId('ecran-connexion')).toBeHidden();

  // A new window has its own session storage but the same database, as after restarting the program.
  const autre = await context.newPage();
  await autre.goto('./');
  await expect(autre.getByTestId('ecran-connexion')).toBeVisible();
  await expect(autre.getByTestId('connexion-sous-titre')).toHaveText(RAISON_DEMARRAGE);
  await entrerDansApplication(autre);
});

test('un collaborateur actif déverrouille avec son propre PIN et ne garde que les droits de son rôle', async ({
  page,
}) => {
  await entrerDansApplication(page);
  await ajouterCompte(page, BINTA_LECTRICE);
  await ajouterCompte(page, ANCIEN_REVOQUE);
  // The owner sees the audit, team and settings entries that the reader will not.
  await expect(page.getByTestId('nav-journal')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Paramètres', exact: true })).toBeVisible();
  await verrouiller(page);

  // Two active accounts: the identifier is chosen from a list of the active ones only.
  const liste = page.getByTestId('login-identifiant');
  await expect(liste).toHaveJSProperty('tagName', 'SELECT');
  const options = liste.locator('option');
  await expect(options).toHaveCount(2);
  expect((await options.allTextContents()).sort()).toEqual(['Awa (Awa)', 'Binta Diallo (binta)']);
  // Nobody has unlocked this device yet: the owner is offered first, whatever the storage order.
  await expect(liste).toHaveValue('Awa');
  await liste.selectOption('binta');
  await page.getByTestId('login-pin').fill('654321');
  await page.getByTestId('bouton-deverrouiller').click();
  await expect(page.getByTestId('bouton-verrouiller')).toBeVisible();
  // The account that last unlocked the device is offered first next time.
  await verrouiller(page);
  await expect(liste).toHaveValue('binta');
  await page.getByTestId('login-pin').fill('654321');
  await page.getByTestId('bouton-deverrouiller').click();
  await expect(page.getByTestId('bouton-verrouiller')).toBeVisible();

  await expect(page.getByTestId('nav-journal')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Paramètres', exact: true })).toHaveCount(0);
  await expect(page.getByRole('button', { name: /^(Audit|Équipe)/ })).toHaveCount(0);
});

test("un compte révoqué ne déverrouille pas l'appareil", async ({ page }) => {
  await entrerDansApplication(page);
  await ajouterCompte(page, ANCIEN_REVOQUE);
  await verrouiller(page);
  await page.getByTestId('login-identifiant').fill('ANCIEN');
  await page.getByTestId('login-pin').fill('111111');
  await page.getByTestId('bouton-deverrouiller').click();
  await expect(page.getByRole('alert')).toHaveText('Ce compte a été révoqué par le Propriétaire.');
  await expect(page.getByTestId('ecran-connexion')).toBeVisible();
});

test("ce que l'on tape pendant la lecture des comptes n'est pas remplacé par le compte proposé", async ({
  page,
}) => {
  await entrerDansApplication(page);
  await ajouterCompte(page, ANCIEN_REVOQUE);
  // Another connection holds the accounts: the lock screen's read waits until it lets go.
  const libererComptes = await tenirTable(page, 'comptes');
  await verrouiller(page);
  await expect(page.getByTestId('bouton-deverrouiller')).toBeDisabled();
  const identifiant = page.getByTestId('login-identifiant');
  await identifiant.fill('ANCIEN');
  await page.getByTestId('login-pin').fill('111111');
  await libererComptes();
  await expect(page.getByTestId('bouton-deverrouiller')).toBeEnabled();
  await expect(identifiant).toHaveValue('ANCIEN');
  await page.getByTestId('bouton-deverrouiller').click();
  await expect(page.getByRole('alert')).toHaveText('Ce compte a été révoqué par le Propriétaire.');
});

test("le champ du compte où l'on se trouve quand les comptes arrivent n'est pas rempli sous le curseur", async ({
  page,
}) => {
  await entrerDansApplication(page);
  await ajouterCompte(page, ANCIEN_REVOQUE);
  const libererComptes = await tenirTable(page, 'comptes');
  await verrouiller(page);
  const identifiant = page.getByTestId('login-identifiant');
  // In the field, about to type, when the accounts are read.
  await identifiant.focus();
  await libererComptes();
  await expect(page.getByTestId('bouton-deverrouiller')).toBeEnabled();
  await expect(identifiant).toHaveValue('');
  await page.keyboard.type('ancien');
  await expect(identifiant).toHaveValue('ancien');
});

test('la liste des comptes qui remplace le champ tient un de ses comptes, celui que l’on avait tapé sinon le compte proposé', async ({
  page,
}) => {
  await entrerDansApplication(page);
  await ajouterCompte(page, BINTA_LECTRICE);
  const cas = [
    { tape: null, attendu: 'Awa', pin: '123456' },
    { tape: 'BINTA', attendu: 'binta', pin: '654321' },
  ];
  for (const { tape, attendu, pin } of cas) {
    const libererComptes = await tenirTable(page, 'comptes');
    await verrouiller(page);
    const champ = page.getByTestId('login-identifiant');
    // In the field before the accounts are read: a list of two accounts takes its place.
    if (tape === null) await champ.focus();
    else await champ.fill(tape);
    await libererComptes();
    await expect(champ).toHaveJSProperty('tagName', 'SELECT');
    await expect(champ).toHaveValue(attendu);
    await page.getByTestId('login-pin').fill(pin);
    await page.getByTestId('bouton-deverrouiller').click();
    await expect(page.getByTestId('bouton-verrouiller')).toBeVisible();
  }
});
