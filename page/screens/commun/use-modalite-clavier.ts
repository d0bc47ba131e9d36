// Keyboard behaviour of a modal dialog: Tab and Shift+Tab stay inside it, Escape runs its cancel action when it
// has one, and closing it gives the focus back to the control that opened it, or, when that control is gone
// (a deleted row, a menu that closed as it opened the dialog), to the nearest visible control around where it
// was. Only the most recently opened dialog answers the keyboard, so a dialog opened over another behaves alone.
import { useEffect, useRef, useState, type RefObject } from 'react';

const FOCALISABLES = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(', ');

const dialoguesOuverts: symbol[] = [];
/** Where each open dialog gives the focus back, for a dialog opened from inside it. */
const retoursDesDialogues = new WeakMap<Element, readonly Element[]>();

function visible(element: Element): boolean {
  return element.isConnected && element.getClientRects().length > 0;
}

function focalisables(dialogue: HTMLElement): HTMLElement[] {
  return [...dialogue.querySelectorAll<HTMLElement>(FOCALISABLES)].filter(visible);
}

/** Tab order inside `dialogue`: where the focus goes from `actif`, or null to let the browser move it. */
function suivant(dialogue: HTMLElement, actif: Element | null, arriere: boolean): HTMLElement | null {
  const elements = focalisables(dialogue);
  const premier = elements[0];
  const dernier = elements[elements.length - 1];
  if (!premier || !dernier) return dialogue;
  if (!actif || !dialogue.contains(actif)) return arriere ? dernier : premier;
  if (arriere && (actif === premier || actif === dialogue)) return dernier;
  if (!arriere && actif === dernier) return premier;
  return null;
}

/**
 * The places to give the focus back to, best first: the opener, then its ancestors (a visible control inside
 * the nearest one that is still there), then, when the opener sat in another dialog, that dialog's own list.
 */
function placesDeRetour(ouvreur: Element | null): Element[] {
  const places: Element[] = [];
  for (let e = ouvreur; e && e !== document.body; e = e.parentElement) {
    places.push(e);
    const parent = retoursDesDialogues.get(e);
    if (parent) return [...places, ...parent];
  }
  return places;
}

function rendreFocus(places: readonly Element[]): void {
  for (const place of places) {
    if (!visible(place)) continue;
    if (place instanceof HTMLElement && place.matches(FOCALISABLES)) {
      place.focus({ preventScroll: true });
      return;
    }
    // A place inside a dialog that is still open belongs to that dialog; the keyboard trap will get it.
    const voisin = focalisables(place as HTMLElement)[0];
    if (voisin) {
      voisin.focus({ preventScroll: true });
      return;
    }
  }
}

/**
 * The opener is noted at the first render, before anything inside the dialog (an autoFocus field) takes the
 * focus; the focus then moves into the dialog (its element needs tabIndex -1) unless something inside has it.
 */
export function useModaliteClavier(
  dialogue: RefObject<HTMLElement | null>,
  onEchap?: () => void,
  ouvert = true,
): void {
  const [retours] = useState(() =>
    placesDeRetour(document.activeElement instanceof HTMLElement ? document.activeElement : null),
  );
  const echap = useRef(onEchap);
  useEffect(() => {
    echap.current = onEchap;
  });

  useEffect(() => {
    const element = dialogue.current;
    if (!ouvert || !element) return undefined;
    const jeton = Symbol('dialogue');
    dialoguesOuverts.push(jeton);
    retoursDesDialogues.set(element, retours);
    if (!element.contains(document.activeElement)) element.focus({ preventScroll: true });

    const touche = (evenement: KeyboardEvent) => {
      if (dialoguesOuverts[dialoguesOuverts.length - 1] !== jeton) return;
      if (evenement.key === 'Escape' && echap.current) {
        evenement.preventDefault();
        evenement.stopPropagation();
        echap.current();
        return;
      }
      if (evenement.key !== 'Tab') return;
      const cible = suivant(element, document.activeElement, evenement.shiftKey);
      if (!cible) return;
      evenement.preventDefault();
      cible.focus();
    };
    document.addEventListener('keydown', touche);
    return () => {
      document.removeEventListener('keydown', touche);
      dialoguesOuverts.splice(dialoguesOuverts.indexOf(jeton), 1);
      retoursDesDialogues.delete(element);
      // Only when the focus was inside: a dialog closed because another took over keeps out of the way.
      const actif = document.activeElement;
      if (!actif || actif === document.body || element.contains(actif) || !actif.isConnected)
        rendreFocus(retours);
    };
  }, [dialogue, ouvert, retours]);
}
