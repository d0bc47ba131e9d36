import { CLIQUER } from './scripts-page';
import { attendre, type SessionWebDriver } from './webdriver';

/** Clicks the first element matching `selecteur` (and holding exactly `texte`), waiting until there is one. */
export function cliquerDans(session: SessionWebDriver, selecteur: string, texte?: string): Promise<boolean> {
  return attendre(() => session.executer<boolean>(CLIQUER, selecteur, texte ?? null));
}

/** Waits until an element matches `selecteur`. */
export function attendrePresent(
  session: SessionWebDriver,
  selecteur: string,
  delaiMs?: number,
): Promise<boolean> {
  return attendre(
    () => session.executer<boolean>('return !!document.querySelector(arguments[0]);', selecteur),
    delaiMs,
  );
}
