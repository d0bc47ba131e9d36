// The colour theme: the last choice is kept under "dorven-theme", and each account's own under its key, which
// wins once that account is signed in. Unreadable storage leaves the light theme.

export type Theme = 'clair' | 'sombre';

export const CLE_THEME = 'dorven-theme';

export function cleThemeCompte(idCompte: string): string {
  return `${CLE_THEME}-${idCompte}`;
}

function stockageLocal(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function lire(stockage: Storage | null, cle: string): string | null {
  try {
    return stockage?.getItem(cle) ?? null;
  } catch {
    return null;
  }
}

function estTheme(valeur: string | null): valeur is Theme {
  return valeur === 'clair' || valeur === 'sombre';
}

/** The account's own theme when it holds one, else the last chosen, else "clair". */
export function lireTheme(idCompte: string | null, stockage = stockageLocal()): Theme {
  if (idCompte) {
    const propre = lire(stockage, cleThemeCompte(idCompte));
    if (estTheme(propre)) return propre;
  }
  return lire(stockage, CLE_THEME) === 'sombre' ? 'sombre' : 'clair';
}

export function enregistrerTheme(theme: Theme, idCompte: string | null, stockage = stockageLocal()): void {
  try {
    stockage?.setItem(CLE_THEME, theme);
    if (idCompte) stockage?.setItem(cleThemeCompte(idCompte), theme);
  } catch {
    // The theme still applies; it is simply not remembered.
  }
}

export function themeOppose(theme: Theme): Theme {
  return theme === 'sombre' ? 'clair' : 'sombre';
}
