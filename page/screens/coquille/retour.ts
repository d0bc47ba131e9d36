// The window events of the back action. Whoever wants to go back dispatches "dorven-back"; the shell then
// closes the innermost open thing, asking the open calendar, the backup dialog and the module screen through
// their own events.
import { calendrierOuvert, EVENEMENT_RETOUR_CALENDRIER } from '../champs/calendrier-ouvert';

export const EVENEMENT_RETOUR = 'dorven-back';
/** Cancelled by the module screen when it handled the back action itself. */
export const EVENEMENT_RETOUR_MODULE = 'dorven-back-module';
/** Listened to by the backup dialog, found in the page by its test id. */
export const EVENEMENT_RETOUR_SAUVEGARDE = 'dorven-back-sauvegarde';
const SELECTEUR_SAUVEGARDE = '[data-testid="modal-sauvegarde"]';

export function retour(): void {
  window.dispatchEvent(new Event(EVENEMENT_RETOUR));
}

// A press outside an open calendar closes it before the pressed button sees the click. When that button is a
// back button, the press has already done the back action's first step, and the click must not do the next.
let pressionSurCalendrierOuvert = false;

/** Watches presses from the window's capture phase, ahead of the calendar's own listener. */
export function surveillerPressions(): () => void {
  const noter = () => {
    pressionSurCalendrierOuvert = calendrierOuvert();
  };
  window.addEventListener('pointerdown', noter, true);
  return () => window.removeEventListener('pointerdown', noter, true);
}

/** The click handler of the back buttons. A keyboard activation (detail 0) involves no press. */
export function retourDepuisBouton(evenement: { readonly detail: number }): void {
  const dejaFait = evenement.detail > 0 && pressionSurCalendrierOuvert;
  pressionSurCalendrierOuvert = false;
  if (!dejaFait) retour();
}

export function ouvertsDansLaPage(racine: ParentNode = document) {
  return {
    calendrierOuvert: calendrierOuvert(racine),
    sauvegardeOuverte: racine.querySelector(SELECTEUR_SAUVEGARDE) !== null,
  };
}

export function fermerCalendrier(): void {
  window.dispatchEvent(new Event(EVENEMENT_RETOUR_CALENDRIER));
}

export function fermerSauvegarde(): void {
  window.dispatchEvent(new Event(EVENEMENT_RETOUR_SAUVEGARDE));
}

/** True when the module screen took the back action for itself. */
export function moduleAPrisLeRetour(): boolean {
  const evenement = new Event(EVENEMENT_RETOUR_MODULE, { cancelable: true });
  return !window.dispatchEvent(evenement);
}
