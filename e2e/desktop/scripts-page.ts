// Scripts run in the window through WebDriver, shared by the desktop tests.

// Fills a React-controlled field the way typing does, then announces the input.
export const SAISIR = `
  const [selecteur, valeur] = arguments;
  const champ = document.querySelector(selecteur);
  const proprietes = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(champ), 'value');
  proprietes.set.call(champ, valeur);
  champ.dispatchEvent(new Event('input', { bubbles: true }));`;

export const CLIQUER = `
  const [selecteur, texte] = arguments;
  const elements = [...document.querySelectorAll(selecteur)];
  const cible = texte ? elements.find((e) => e.textContent.trim() === texte) : elements[0];
  if (!cible) return false;
  cible.click();
  return true;`;

// Installs window.__essai: find by test id (or by selector), type into a field, click, read a text.
export const OUTILS = `
  window.__essai = {
    el: (sel) => document.querySelector(sel.startsWith('#') || sel.startsWith('[') || sel.startsWith('button') ? sel : '[data-testid="' + sel + '"]'),
    saisir(sel, valeur) {
      const el = this.el(sel);
      const proto = el instanceof HTMLSelectElement ? HTMLSelectElement.prototype : el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
      Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, valeur);
      el.dispatchEvent(new Event('input', { bubbles: true }));
      el.dispatchEvent(new Event('change', { bubbles: true }));
    },
    cliquer(sel) { this.el(sel).click(); },
    texte(sel) { const el = this.el(sel); return el ? el.textContent : null; },
  };
  return true;`;

// Every record of one table, read straight from IndexedDB; null when the database cannot be read.
export const LIRE_TABLE = `
  const [table, fin] = arguments;
  const ouverture = indexedDB.open('dorven_com_dorven_preparation_bac');
  ouverture.onerror = () => fin(null);
  ouverture.onsuccess = () => {
    const lecture = ouverture.result.transaction(table).objectStore(table).getAll();
    lecture.onsuccess = () => { ouverture.result.close(); fin(lecture.result); };
    lecture.onerror = () => fin(null);
  };`;

// Writes the given rows into one table in one transaction, as another window would, and announces them.
export const ECRIRE_LIGNES = `
  const [table, lignes, fin] = arguments;
  const ouverture = indexedDB.open('dorven_com_dorven_preparation_bac');
  ouverture.onerror = () => fin(false);
  ouverture.onsuccess = () => {
    const transaction = ouverture.result.transaction(table, 'readwrite');
    const magasin = transaction.objectStore(table);
    for (const ligne of lignes) magasin.put(ligne);
    transaction.onerror = () => fin(false);
    transaction.oncomplete = () => {
      ouverture.result.close();
      const canal = new BroadcastChannel('dorven-tables-modifiees');
      canal.postMessage({ base: 'dorven_com_dorven_preparation_bac', tables: [table] });
      canal.close();
      fin(true);
    };
  };`;
