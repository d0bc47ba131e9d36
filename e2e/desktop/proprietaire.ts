import { attendrePresent, cliquerDans } from './actions-page';
import { SAISIR } from './scripts-page';
import type { SessionWebDriver } from './webdriver';

/** On a fresh device's set-up screen, creates the owner Awa (PIN 123456) and waits for the home screen. */
export async function creerProprietaire(session: SessionWebDriver): Promise<void> {
  await attendrePresent(session, '[data-testid="ecran-initialisation"]');
  await session.executer(SAISIR, '[data-testid="champ-identifiant"]', 'Awa');
  await session.executer(SAISIR, '[data-testid="champ-pin"]', '123456');
  await cliquerDans(session, '[data-testid="bouton-creer-proprietaire"]');
  await attendrePresent(session, '[data-testid="accueil-module1"]', 60_000);
}
