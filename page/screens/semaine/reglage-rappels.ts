// The desktop reminders switch, and the reminders already shown, kept in this device's local storage. A storage
// that cannot be read leaves reminders on and forgets nothing it cannot keep.
export const CLE_RAPPELS_ACTIFS = 'dorven-rappels-bureau';
export const CLE_RAPPELS_ENVOYES = 'dorven-rappels-envoyes';
/** Announced on the window when the switch changes, so the scheduler applies it at once. */
export const EVENEMENT_REGLAGE_RAPPELS = 'dorven-reglage-rappels';

function stockage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function rappelsActifs(): boolean {
  try {
    return stockage()?.getItem(CLE_RAPPELS_ACTIFS) !== 'non';
  } catch {
    return true;
  }
}

export function changerRappelsActifs(actifs: boolean): void {
  try {
    stockage()?.setItem(CLE_RAPPELS_ACTIFS, actifs ? 'oui' : 'non');
  } catch {
    // The switch then holds for this session only.
  }
  window.dispatchEvent(new Event(EVENEMENT_REGLAGE_RAPPELS));
}

/** Key of each reminder already shown → the day it was for ("AAAA-MM-JJ"). */
export function lireEnvoyes(): Map<string, string> {
  try {
    const brut: unknown = JSON.parse(stockage()?.getItem(CLE_RAPPELS_ENVOYES) ?? '{}');
    if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) return new Map();
    return new Map(Object.entries(brut).filter((e): e is [string, string] => typeof e[1] === 'string'));
  } catch {
    return new Map();
  }
}

/** Keeps the reminders of `depuis` and later only, so the list never grows past a few days. */
export function enregistrerEnvoyes(envoyes: ReadonlyMap<string, string>, depuis: string): void {
  const gardes = [...envoyes].filter(([, jour]) => jour >= depuis);
  try {
    stockage()?.setItem(CLE_RAPPELS_ENVOYES, JSON.stringify(Object.fromEntries(gardes)));
  } catch {
    // Unkept, a reminder may be shown again at the next start: better than never.
  }
}
