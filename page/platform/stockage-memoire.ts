// An in-memory Storage for the tests of what the shell keeps in local storage.

export function stockageMemoire(initial: Record<string, string> = {}): Storage {
  const valeurs = new Map(Object.entries(initial));
  return {
    get length() {
      return valeurs.size;
    },
    clear: () => valeurs.clear(),
    getItem: (cle) => valeurs.get(cle) ?? null,
    key: (i) => [...valeurs.keys()][i] ?? null,
    removeItem: (cle) => void valeurs.delete(cle),
    setItem: (cle, valeur) => void valeurs.set(cle, String(valeur)),
  };
}

/** A storage that refuses every access, like a browser with storage disabled. */
export const STOCKAGE_REFUSE = {
  getItem: () => {
    throw new Error('refusé');
  },
  setItem: () => {
    throw new Error('refusé');
  },
  removeItem: () => {
    throw new Error('refusé');
  },
} as unknown as Storage;
