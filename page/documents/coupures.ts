// Where the text of a table cell may break across lines. A value that reads as one unit (a date, an amount,
// a mark, a number, "TOTAL (n)") never breaks; a word longer than its column gets explicit break
// opportunities (zero-width spaces), so that it wraps inside its own cell instead of widening the column and
// pushing the others off the page. The three renderings use the same opportunities, so the print page and
// the on-screen sheet break where the PDF does as far as their fonts allow.

/** U+200B: a break opportunity that draws nothing (Roboto carries it as an empty glyph). */
export const COUPURE = '\u200B';

const NBSP = '\u00A0';

const MOTIFS_INSECABLES: readonly RegExp[] = [
  // JJ/MM/AAAA, and the other date forms a user may type.
  /^\d{1,2}[/.-]\d{1,2}[/.-]\d{2,4}$/,
  /^\d{4}-\d{2}-\d{2}$/,
  // An amount as the documents write it: grouped digits, one space, the currency label.
  new RegExp(`^-?\\d{1,3}(?:${NBSP}\\d{3})* \\S{1,12}$`, 'u'),
  // Whole and decimal numbers, marks out of a scale ("14/20", "13.5 / 20"), percentages, times.
  /^[-+]?\d+(?:[.,]\d+)?(?:\s?\/\s?\d+(?:[.,]\d+)?)?$/,
  /^[-+]?\d+(?:[.,]\d+)?\s?%$/,
  /^\d{1,2}[:h]\d{2}$/,
  /^TOTAL \(\d+\)$/,
];

/** A value that reads as one unit and never breaks inside. */
export function estInsecable(texte: string): boolean {
  const t = texte.trim();
  return t !== '' && MOTIFS_INSECABLES.some((motif) => motif.test(t));
}

// After these an e-mail address, a URL or a path breaks most readably.
const SEPARATEURS = /(?<=[@./\\_:?&=#+-])/u;

function lettreParLettre(morceau: string): string {
  return Array.from(morceau).join(COUPURE);
}

/** A word longer than the column: breaks after its separators, and anywhere inside a piece still too long. */
function couperMot(mot: string, capacite: number): string {
  if (estInsecable(mot)) return mot;
  const morceaux = mot.split(SEPARATEURS);
  return morceaux.map((m) => (Array.from(m).length > capacite ? lettreParLettre(m) : m)).join(COUPURE);
}

/**
 * The cell's text with its break opportunities, for a column that holds about `capacite` characters on a
 * line. Words that fit are left as they are; so are values that never break.
 */
export function texteCoupable(texte: string, capacite: number): string {
  if (estInsecable(texte)) return texte;
  const limite = Math.max(1, Math.floor(capacite));
  return texte
    .split(/(\s+)/u)
    .map((mot) => (/^\s*$/u.test(mot) || Array.from(mot).length <= limite ? mot : couperMot(mot, limite)))
    .join('');
}

/** The text as the user wrote it, without the break opportunities (what a reader of the PDF copies). */
export function sansCoupures(texte: string): string {
  return texte.split(COUPURE).join('');
}
