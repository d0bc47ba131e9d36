// Which account last unlocked this device, so the lock screen offers it first. Only the account's id is kept,
// never a secret; unreadable storage simply gives no preference.

const CLE_DERNIER_COMPTE = 'dorven-dernier-compte';

export function lireDernierCompte(): string | null {
  try {
    return globalThis.localStorage?.getItem(CLE_DERNIER_COMPTE) ?? null;
  } catch {
    return null;
  }
}

export function noterDernierCompte(idCompte: string): void {
  try {
    globalThis.localStorage?.setItem(CLE_DERNIER_COMPTE, idCompte);
  } catch {
    // A full or blocked storage only loses the preference.
  }
}
