import { useLayoutEffect, useRef } from 'react';

const TAILLE_MAX_PX = 20;
const TAILLE_MIN_PX = 14;
const PAS_PX = 0.5;

/** A title kept on one line by shrinking its font between 20 and 14 px; re-fitted when the window resizes. */
export function TitreAjuste({ texte, id, className }: { texte: string; id?: string; className?: string }) {
  const ref = useRef<HTMLHeadingElement>(null);
  useLayoutEffect(() => {
    const titre = ref.current;
    if (!titre) return;
    const ajuster = () => {
      let taille = TAILLE_MAX_PX;
      titre.style.fontSize = `${taille}px`;
      while (titre.scrollWidth > titre.clientWidth && taille > TAILLE_MIN_PX) {
        taille = Math.max(TAILLE_MIN_PX, taille - PAS_PX);
        titre.style.fontSize = `${taille}px`;
      }
    };
    ajuster();
    window.addEventListener('resize', ajuster);
    return () => window.removeEventListener('resize', ajuster);
  }, [texte]);
  return (
    <h1 ref={ref} id={id} className={className}>
      {texte}
    </h1>
  );
}
