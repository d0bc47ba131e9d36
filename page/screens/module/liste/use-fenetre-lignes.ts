// Windowed rendering of a long table body. Only the rows near the viewport are in the document; two spacer rows
// stand for the others. The row height used for the spacers is the smallest one measured, so the rendered
// rows always cover the viewport even when some rows wrap onto several lines.
import { useLayoutEffect, useRef, useState, type RefObject } from 'react';

/** Lists up to this many rows are rendered whole. */
export const SEUIL_FENETRAGE = 200;
const MARGE_LIGNES = 12;
const HAUTEUR_ESTIMEE = 44;
const HAUTEUR_MINIMALE = 18;
const LIGNES_INITIALES = 60;

export interface FenetreLignes {
  readonly debut: number;
  readonly fin: number;
  /** Heights in pixels of the spacers before and after the rendered rows. */
  readonly avant: number;
  readonly apres: number;
}

interface Plage {
  readonly debut: number;
  readonly fin: number;
  readonly hauteur: number;
}

function plusPetiteHauteur(corps: HTMLTableSectionElement, actuelle: number): number {
  let minimum = actuelle;
  for (const ligne of corps.querySelectorAll<HTMLElement>('tr[data-ligne]')) {
    // A phone record may take a second row (its muted line); the record's height is that of both.
    const suivante = ligne.nextElementSibling;
    const sous = suivante?.classList.contains('dorven-ligne-sous')
      ? suivante.getBoundingClientRect().height
      : 0;
    const hauteur = ligne.getBoundingClientRect().height + sous;
    if (hauteur >= HAUTEUR_MINIMALE && hauteur < minimum) minimum = hauteur;
  }
  return minimum;
}

export function useFenetreLignes(
  total: number,
  corps: RefObject<HTMLTableSectionElement | null>,
): FenetreLignes {
  const actif = total > SEUIL_FENETRAGE;
  const [plage, setPlage] = useState<Plage>({ debut: 0, fin: LIGNES_INITIALES, hauteur: HAUTEUR_ESTIMEE });
  const hauteurMesuree = useRef(HAUTEUR_ESTIMEE);

  useLayoutEffect(() => {
    if (!actif) return undefined;
    let image = 0;
    const recalculer = () => {
      image = 0;
      const element = corps.current;
      if (!element) return;
      const hauteur = plusPetiteHauteur(element, hauteurMesuree.current);
      hauteurMesuree.current = hauteur;
      const haut = element.getBoundingClientRect().top;
      const debut = Math.max(0, Math.min(total, Math.floor(-haut / hauteur) - MARGE_LIGNES));
      const fin = Math.max(
        debut,
        Math.min(total, Math.ceil((window.innerHeight - haut) / hauteur) + MARGE_LIGNES),
      );
      setPlage((p) =>
        p.debut === debut && p.fin === fin && p.hauteur === hauteur ? p : { debut, fin, hauteur },
      );
    };
    const planifier = () => {
      if (image === 0) image = window.requestAnimationFrame(recalculer);
    };
    planifier();
    window.addEventListener('scroll', planifier, { passive: true });
    window.addEventListener('resize', planifier);
    return () => {
      window.removeEventListener('scroll', planifier);
      window.removeEventListener('resize', planifier);
      if (image !== 0) window.cancelAnimationFrame(image);
    };
  }, [actif, total, corps]);

  if (!actif) return { debut: 0, fin: total, avant: 0, apres: 0 };
  const debut = Math.min(plage.debut, total);
  const fin = Math.min(Math.max(plage.fin, debut), total);
  return { debut, fin, avant: debut * plage.hauteur, apres: (total - fin) * plage.hauteur };
}
