// A clicked desktop reminder: the host announces the day on the window, and the shell opens "Ma semaine" there.
import { lireCleJour } from '../../semaine/semaine';

export const EVENEMENT_OUVRIR_SEMAINE = 'dorven-ouvrir-semaine';

/** One click's request: its identity tells two clicks on the same day apart. */
export interface DemandeJourSemaine {
  /** "AAAA-MM-JJ". */
  readonly jour: string;
}

/** Calls `ouvrir` with the announced "AAAA-MM-JJ" day; anything else announced is ignored. */
export function ecouterOuvertureSemaine(ouvrir: (jour: string) => void): () => void {
  const ecouteur = (evenement: Event) => {
    const jour = (evenement as CustomEvent<unknown>).detail;
    if (typeof jour === 'string' && lireCleJour(jour)) ouvrir(jour);
  };
  window.addEventListener(EVENEMENT_OUVRIR_SEMAINE, ecouteur);
  return () => window.removeEventListener(EVENEMENT_OUVRIR_SEMAINE, ecouteur);
}
