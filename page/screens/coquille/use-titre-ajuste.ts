import { useLayoutEffect, type RefObject } from 'react';
import { ajusterTitre, LARGEUR_MIN_AJUSTEE, type StyleTitre } from './ajustement-titre';

function poser(element: HTMLElement, style: StyleTitre | null): void {
  element.style.fontSize = style ? `${style.taille}px` : '';
  element.style.letterSpacing = style ? `${style.espacement}em` : '';
}

/** On phones the header title is fitted to its width, again on every resize; elsewhere it is left as styled. */
export function useTitreAjuste(ref: RefObject<HTMLElement | null>, telephone: boolean, texte: string): void {
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const ajuster = () => {
      poser(element, null);
      if (!telephone || element.clientWidth < LARGEUR_MIN_AJUSTEE) return;
      const retenu = ajusterTitre((style) => {
        poser(element, style);
        return element.scrollWidth > element.clientWidth;
      });
      poser(element, retenu);
    };
    ajuster();
    window.addEventListener('resize', ajuster);
    window.addEventListener('orientationchange', ajuster);
    return () => {
      window.removeEventListener('resize', ajuster);
      window.removeEventListener('orientationchange', ajuster);
    };
  }, [ref, telephone, texte]);
}
