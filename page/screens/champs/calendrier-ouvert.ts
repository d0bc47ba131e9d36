// The shell's back action closes an open calendar first: it asks whether one is open, then sends this event.
export const EVENEMENT_RETOUR_CALENDRIER = 'dorven-back-cal';

const SELECTEUR_CALENDRIER = '.dorven-cal-pop';

export function calendrierOuvert(racine: ParentNode = document): boolean {
  return racine.querySelector(SELECTEUR_CALENDRIER) !== null;
}
