// Direct access to the page's IndexedDB for the security tests: what a test must arrange or check that no
// screen offers (a collaborator account, a tampered journal entry, the stored identity).
import type { Page } from '@playwright/test';

const NOM_BASE = 'dorven_com_dorven_preparation_bac';

/** Runs one request on one object store of the page database and returns its result. */
async function requete<T>(
  page: Page,
  table: string,
  mode: 'readonly' | 'readwrite',
  operation: 'getAll' | 'put',
  valeur?: unknown,
): Promise<T> {
  return page.evaluate(
    ({ nomBase, table, mode, operation, valeur }) =>
      new Promise<T>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const db = ouverture.result;
          const transaction = db.transaction(table, mode);
          const magasin = transaction.objectStore(table);
          const req = operation === 'getAll' ? magasin.getAll() : magasin.put(valeur);
          req.onerror = () => rejeter(req.error);
          transaction.oncomplete = () => {
            db.close();
            if (mode === 'readwrite') {
              // Written past the page's engine, as another window would: announce it as that window would, so
              // the page drops any in-memory copy of the table.
              const canal = new BroadcastChannel('dorven-tables-modifiees');
              canal.postMessage({ base: nomBase, tables: [table] });
              canal.close();
            }
            resoudre(req.result as T);
          };
        };
      }),
    { nomBase: NOM_BASE, table, mode, operation, valeur },
  );
}

/**
 * Another connection takes a write transaction on `table` and keeps it open until the returned function is
 * called: whatever the page reads or writes there waits until then.
 */
export async function tenirTable(page: Page, table: string): Promise<() => Promise<void>> {
  await page.evaluate(
    ({ nomBase, table }) =>
      new Promise<void>((pret) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onsuccess = () => {
          const db = ouverture.result;
          const transaction = db.transaction([table], 'readwrite');
          const magasin = transaction.objectStore(table);
          let libere = false;
          Object.assign(window, { __libererTable: () => (libere = true) });
          const tenir = () => {
            if (!libere) magasin.count().onsuccess = tenir;
          };
          tenir();
          transaction.oncomplete = () => db.close();
          pret();
        };
      }),
    { nomBase: NOM_BASE, table },
  );
  return () => page.evaluate(() => (window as unknown as { __libererTable(): void }).__libererTable());
}

export function lireTable<T = Record<string, unknown>>(page: Page, table: string): Promise<T[]> {
  return requete<T[]>(page, table, 'readonly', 'getAll');
}

export async function ecrireLigne(page: Page, table: string, ligne: unknown): Promise<void> {
  await requete(page, table, 'readwrite', 'put', ligne);
}

/**
 * Adds an account the way the team screen stores collaborators: lower-case identifier, its own salt, the PIN
 * hashed with PBKDF2-HMAC-SHA-256 (600,000 iterations) by the page's Web Crypto.
 */
export async function ajouterCompte(
  page: Page,
  compte: { identifiant: string; nomComplet: string; role: string; pin: string; actif?: boolean },
): Promise<void> {
  const champs = await page.evaluate(async ({ pin }) => {
    const sel = crypto.getRandomValues(new Uint8Array(16));
    const cle = await crypto.subtle.importKey('raw', new TextEncoder().encode(pin), 'PBKDF2', false, [
      'deriveBits',
    ]);
    const bits = await crypto.subtle.deriveBits(
      { name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations: 600_000 },
      cle,
      256,
    );
    const hex = (octets: Uint8Array) => Array.from(octets, (o) => o.toString(16).padStart(2, '0')).join('');
    return { id: crypto.randomUUID(), sel_hex: hex(sel), pin_hash_hex: hex(new Uint8Array(bits)) };
  }, compte);
  await ecrireLigne(page, 'comptes', {
    ...champs,
    identifiant: compte.identifiant.toLowerCase(),
    nom_affiche: compte.identifiant.toLowerCase(),
    nom_complet: compte.nomComplet,
    role: compte.role,
    actif: compte.actif ?? true,
    premier_acces: false,
    cree_le: new Date().toISOString(),
  });
}

/** Imitates the window being minimised or brought back. */
export async function changerVisibilite(page: Page, etat: 'hidden' | 'visible'): Promise<void> {
  await page.evaluate((etat) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => etat });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => etat === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, etat);
}
