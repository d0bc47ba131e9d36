// What the subjects not sat yet must bring: the one average mark, the same in each of them, that lifts the
// weighted average to a goal. The subjects already marked keep their current averages.
import { plafondCentieme } from './arrondi';
import { NOTE_MAX } from './lecture-valeurs';
import type { BilanMatiere, BilanObjectif } from './moyennes';

export type Besoin =
  | { readonly genre: 'deja-acquis' }
  | { readonly genre: 'atteignable'; readonly note: number }
  | { readonly genre: 'hors-de-portee'; readonly note: number };

export interface NotesNecessaires {
  readonly restantes: readonly BilanMatiere[];
  /** Undefined when no subject is left to sit. */
  readonly pourAdmission: Besoin | undefined;
  /** Undefined when no subject is left or no target is known. */
  readonly pourObjectif: Besoin | undefined;
}

export const MOYENNE_ADMISSION = 10;

/** Below a millionth of a point the needed mark is zero: floating-point noise must not read as a need. */
const TOLERANCE = 1e-6;

export function besoinPour(
  cible: number,
  acquises: readonly BilanMatiere[],
  restantes: readonly BilanMatiere[],
): Besoin {
  let somme = 0;
  let coefficientsAcquis = 0;
  for (const m of acquises) {
    if (m.moyenne === undefined) continue;
    somme += m.coefficient * m.moyenne;
    coefficientsAcquis += m.coefficient;
  }
  const coefficientsRestants = restantes.reduce((s, m) => s + m.coefficient, 0);
  const brute = (cible * (coefficientsAcquis + coefficientsRestants) - somme) / coefficientsRestants;
  if (brute <= TOLERANCE) return { genre: 'deja-acquis' };
  const note = plafondCentieme(brute);
  return note > NOTE_MAX ? { genre: 'hors-de-portee', note } : { genre: 'atteignable', note };
}

export function notesNecessaires(bilan: BilanObjectif): NotesNecessaires {
  const restantes = bilan.matieres.filter((m) => m.moyenne === undefined);
  if (restantes.length === 0) return { restantes, pourAdmission: undefined, pourObjectif: undefined };
  const acquises = bilan.matieres.filter((m) => m.moyenne !== undefined);
  return {
    restantes,
    pourAdmission: besoinPour(MOYENNE_ADMISSION, acquises, restantes),
    pourObjectif:
      bilan.moyenneVisee === undefined ? undefined : besoinPour(bilan.moyenneVisee, acquises, restantes),
  };
}
