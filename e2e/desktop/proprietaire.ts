import { CLIQUER, SAISIR } from './scripts-page';
import { attendre, type SessionWebDriver } from './webdriver';

const present = (session: SessionWebDriver, selecteur: string) =>
  session.executer<boolean>('return !!document.querySelector(arguments[0]);', selecteur);

/** On a fresh device's set-up screen, creates the owner Awa (PIN 123456) and waits for the home screen. */
export async function creerProprietaire(session: SessionWebDriver): Promise<void> {
  await attendre(() => present(session, '[data-testid="ecran-initialisation"]'));
  await session.executer(SAISIR, '[data-testid="champ-identifiant"]', 'Awa');
  await session.executer(SAISIR, '[data-testid="champ-pin"]', '123456');
  await attendre(() => session.executer<boolean>(CLIQUER, '[data-testid="bouton-creer-proprietaire"]', null));
  await attendre(() => present(session, '[data-testid="accueil-module1"]'), 60_000);
}
