import { useLayoutEffect, useRef, type ReactNode } from 'react';

/**
 * Holds the collaborator's connection banner at the top of the window while the page scrolls, so "Hors ligne"
 * and the pending count stay in sight. Its height, which grows when the banner wraps on a phone, is given to
 * the shell as --dorven-haut-bandeau: the sticky header and side bar stop below it.
 */
export function BandeauCollant({ children }: { readonly children: ReactNode }) {
  const bandeau = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = bandeau.current;
    const coquille = element?.parentElement;
    if (!element || !coquille) return undefined;
    const mesurer = () =>
      coquille.style.setProperty('--dorven-haut-bandeau', `${element.getBoundingClientRect().height}px`);
    mesurer();
    const observateur = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(mesurer);
    observateur?.observe(element);
    return () => {
      observateur?.disconnect();
      coquille.style.removeProperty('--dorven-haut-bandeau');
    };
  }, []);
  return (
    <div ref={bandeau} className="dorven-bandeau-collant">
      {children}
    </div>
  );
}
