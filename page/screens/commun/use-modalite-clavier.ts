// Keyboard behaviour of a modal dialog: Tab and Shift+Tab stay inside it, Escape runs its cancel action when it
// has one, and closing it gives the focus back to the control that opened it. Only the most recently opened
// dialog answers the keyboard, so a dialog opened over another one behaves alone.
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

function focalisables(dialogue: HTMLElement): HTMLElement[] {
  return [...dialogue.querySelectorAll<HTMLElement>(FOCALISABLES)].filter(
    (element) => element.getClientRects().length > 0,
  );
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
 * The opener is noted at the first render, before anything inside the dialog (an autoFocus field) takes the
 * focus; the focus then moves into the dialog (its element needs tabIndex -1) unless something inside has it.
 */
export function useModaliteClavier(
  dialogue: RefObject<HTMLElement | null>,
  onEchap?: () => void,
  ouvert = true,
): void {
  const [ouvreur] = useState(() =>
    document.activeElement instanceof HTMLElement ? document.activeElement : null,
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
    if (!element.contains(document.activeElement)) element.focus({ preventScroll: true });

    const touche = (evenement: KeyboardEvent) => {
      if (dialoguesOuverts[dialoguesOuverts.length - 1] !== jeton) return;
      if (evenement.key === 'Escape' && echap.current) {
        evenement.preventDefault();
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
      // The opener may have gone with the dialog (a deleted row's button); then the focus stays where it falls.
      if (ouvreur?.isConnected) ouvreur.focus({ preventScroll: true });
    };
  }, [dialogue, ouvert, ouvreur]);
}
