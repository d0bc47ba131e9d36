// The session marker: the logged-in account's id in session storage, which lives as long as the window. A
// reload inside the window keeps the user logged in; a new start of the program begins locked.

export const CLE_MARQUEUR_SESSION = 'dorven-session-uid';

function stockageSession(): Storage | null {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    return null;
  }
}

export function lireMarqueurSession(stockage = stockageSession()): string | null {
  try {
    return stockage?.getItem(CLE_MARQUEUR_SESSION) ?? null;
  } catch {
    return null;
  }
}

/** Writes the account id, or removes the marker when given nothing (on every lock). */
export function ecrireMarqueurSession(idCompte: string | null, stockage = stockageSession()): void {
  try {
    if (idCompte) stockage?.setItem(CLE_MARQUEUR_SESSION, idCompte);
    else stockage?.removeItem(CLE_MARQUEUR_SESSION);
  } catch {
    // Without session storage every reload simply starts locked.
  }
}
