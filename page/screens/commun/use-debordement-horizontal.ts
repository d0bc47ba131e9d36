// Marks a horizontally scrolling wrapper with data-deborde while some of its content lies out of sight on the
// right, so the stylesheet can show a shadow there. Follows scrolling, resizing and content changes.
import { useEffect, type RefObject } from 'react';

export function useDebordementHorizontal(cadre: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const element = cadre.current;
    if (!element) return undefined;
    const mesurer = () => {
      const deborde = element.scrollLeft + element.clientWidth < element.scrollWidth - 1;
      if (deborde) element.setAttribute('data-deborde', '');
      else element.removeAttribute('data-deborde');
    };
    mesurer();
    element.addEventListener('scroll', mesurer, { passive: true });
    const observateur = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(mesurer);
    observateur?.observe(element);
    if (element.firstElementChild) observateur?.observe(element.firstElementChild);
    return () => {
      element.removeEventListener('scroll', mesurer);
      observateur?.disconnect();
    };
  }, [cadre]);
}
