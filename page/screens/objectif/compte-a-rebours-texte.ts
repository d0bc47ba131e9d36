import { prochaineEpreuve, texteCompteARebours } from '../../objectif/compte-a-rebours';
import type { TablesObjectif } from '../../objectif/registres';

/** The countdown line, or the empty text when no exam lies ahead. */
export function compteARebours(tables: TablesObjectif, maintenant: Date): string {
  const prochaine = prochaineEpreuve(tables, maintenant);
  return prochaine ? texteCompteARebours(prochaine) : '';
}
