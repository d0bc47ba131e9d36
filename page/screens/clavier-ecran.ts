// On phones an on-screen keyboard takes much of the window; while it shows, the root element carries
// dorven-kb-open so the stylesheet hides the bottom bar and gives its room back to the content.

export const CLASSE_CLAVIER_OUVERT = 'dorven-kb-open';
const LARGEUR_TELEPHONE_MAX = 639;
const PART_VISIBLE_MIN = 0.78;
const DELAI_APRES_SORTIE_MS = 40;
const ENTREES_SANS_CLAVIER = new Set(['checkbox', 'range', 'file']);

export interface MesureClavier {
  largeur: number;
  hauteurVisuelle: number;
  hauteurFenetre: number;
  saisieActive: boolean;
}

export function clavierEcranOuvert({
  largeur,
  hauteurVisuelle,
  hauteurFenetre,
  saisieActive,
}: MesureClavier) {
  if (largeur > LARGEUR_TELEPHONE_MAX) return false;
  return hauteurVisuelle < PART_VISIBLE_MIN * hauteurFenetre || saisieActive;
}

/** Elements that bring up a keyboard when focused. */
export function estElementSaisie(element: Element | null): boolean {
  if (!element) return false;
  const nom = element.tagName;
  if (nom === 'TEXTAREA' || nom === 'SELECT') return true;
  if (nom !== 'INPUT') return false;
  return !ENTREES_SANS_CLAVIER.has((element as HTMLInputElement).type);
}

/** Keeps the class up to date on viewport and focus changes; returns the function that stops it. */
export function surveillerClavierEcran(fenetre: Window = window): () => void {
  const racine = fenetre.document.documentElement;
  let minuterie: ReturnType<typeof setTimeout> | undefined;
  const evaluer = () => {
    const ouvert = clavierEcranOuvert({
      largeur: fenetre.innerWidth,
      hauteurVisuelle: fenetre.visualViewport?.height ?? fenetre.innerHeight,
      hauteurFenetre: fenetre.innerHeight,
      saisieActive: estElementSaisie(fenetre.document.activeElement),
    });
    racine.classList.toggle(CLASSE_CLAVIER_OUVERT, ouvert);
  };
  const apresSortie = () => {
    clearTimeout(minuterie);
    minuterie = setTimeout(evaluer, DELAI_APRES_SORTIE_MS);
  };
  fenetre.addEventListener('resize', evaluer);
  fenetre.visualViewport?.addEventListener('resize', evaluer);
  fenetre.document.addEventListener('focusin', evaluer);
  fenetre.document.addEventListener('focusout', apresSortie);
  evaluer();
  return () => {
    clearTimeout(minuterie);
    fenetre.removeEventListener('resize', evaluer);
    fenetre.visualViewport?.removeEventListener('resize', evaluer);
    fenetre.document.removeEventListener('focusin', evaluer);
    fenetre.document.removeEventListener('focusout', apresSortie);
    racine.classList.remove(CLASSE_CLAVIER_OUVERT);
  };
}
