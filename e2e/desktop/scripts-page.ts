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
