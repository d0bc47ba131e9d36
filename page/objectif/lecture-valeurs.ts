// Marks and coefficients as they come out of the registers: numbers from the form, but text or anything else
// from an import or a peer. Each is read once here; the computations only ever see checked numbers.

export const NOTE_MAX = 20;

export type LectureNote =
  | { readonly genre: 'vide' }
  | { readonly genre: 'valide'; readonly note: number }
  | { readonly genre: 'invalide'; readonly texte: string };

function texte(valeur: unknown): string {
  return typeof valeur === 'string' ? valeur.trim() : String(valeur);
}

function nombre(valeur: unknown): number {
  if (typeof valeur === 'number') return valeur;
  if (typeof valeur !== 'string') return Number.NaN;
  const nettoye = valeur.trim().replace(',', '.');
  return /^-?\d+(?:\.\d+)?$/.test(nettoye) ? Number(nettoye) : Number.NaN;
}

/** A mark out of 20: empty (not sat yet), a number from 0 to 20, or anything else, kept for the message. */
export function lireNote(valeur: unknown): LectureNote {
  if (valeur === undefined || valeur === null || (typeof valeur === 'string' && valeur.trim() === ''))
    return { genre: 'vide' };
  const n = nombre(valeur);
  if (Number.isFinite(n) && n >= 0 && n <= NOTE_MAX) return { genre: 'valide', note: n };
  return { genre: 'invalide', texte: texte(valeur) };
}

/** A positive whole number (a coefficient, a length in minutes); anything else is undefined. */
export function lireEntierPositif(valeur: unknown): number | undefined {
  const n = nombre(valeur);
  return Number.isInteger(n) && n > 0 ? n : undefined;
}

export const lireCoefficient = lireEntierPositif;
