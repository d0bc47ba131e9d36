// French text order (`Intl.Collator('fr')`) for a whole column at once. Calling the collator inside a sort of
// tens of thousands of rows costs far more than the rows themselves, so each distinct text gets a primary key
// that compares with plain `<`, and the collator is only asked when two primary keys are equal.
//
// The collator compares the base letters of the two texts first (its primary level) and looks at accents and
// case only when those are equal. For characters that weigh exactly one primary collation element, the
// primary level of a text is the sequence of its characters' primary weights, so a text of such characters
// can be keyed by the ranks of those weights. The ranks are read from this engine's own collator, not written
// down, so the keys follow whatever version of the collation tables the engine carries.
const collation = new Intl.Collator('fr');

// Printable ASCII, the Latin-1 letters and the usual French typographic marks and signs. Left out on purpose: letters
// and signs that expand to several collation elements (æ, œ, ß, …, ligatures) and control characters, which
// may be ignorable; a text containing any of them is always compared by the collator itself.
const CARACTERES_SIMPLES = [
  ...Array.from({ length: 0x7f - 0x20 }, (_, i) => String.fromCharCode(0x20 + i)),
  ...Array.from({ length: 0x100 - 0xc0 }, (_, i) => String.fromCharCode(0xc0 + i)).filter(
    (c) => !'×÷ÆæßÐðÞþ'.includes(c),
  ),
  '\u00a0',
  '\u202f',
  '°',
  '§',
  '£',
  '€',
  '«',
  '»',
  '‘',
  '’',
  '–',
  '—',
];

const PLUS_GRAND_CODE = 0x20ad;

/**
 * Per UTF-16 code unit, the one-character key of its primary weight, or '' for a character outside the simple
 * set. Characters equal at the primary level (e, é, E) share a key.
 */
function tableClesPrimaires(): string[] {
  const collationBase = new Intl.Collator('fr', { sensitivity: 'base' });
  const tries = [...CARACTERES_SIMPLES].sort(collationBase.compare);
  const table = new Array<string>(PLUS_GRAND_CODE).fill('');
  let rang = 0;
  tries.forEach((caractere, i) => {
    if (i > 0 && collationBase.compare(tries[i - 1] as string, caractere) !== 0) rang += 1;
    table[caractere.charCodeAt(0)] = String.fromCharCode(0x100 + rang);
  });
  return table;
}

let clesPrimaires: string[] | undefined;

/** The primary key of a text, or undefined when a character of it is outside the simple set. */
export function clePrimaire(texte: string): string | undefined {
  clesPrimaires ??= tableClesPrimaires();
  let cle = '';
  for (let i = 0; i < texte.length; i += 1) {
    const morceau = clesPrimaires[texte.charCodeAt(i)];
    if (!morceau) return undefined;
    cle += morceau;
  }
  return cle;
}

/**
 * The rank of each text in French order: texts the collator holds equal share a rank, and a lower rank sorts
 * first. Ranks compare like `Intl.Collator('fr').compare` on every pair of the given texts.
 */
export function rangsCollation(textes: readonly string[]): Uint32Array {
  const positions = new Map<string, number>();
  const distincts: string[] = [];
  const distinctDe = new Uint32Array(textes.length);
  textes.forEach((texte, i) => {
    let position = positions.get(texte);
    if (position === undefined) {
      position = distincts.length;
      distincts.push(texte);
      positions.set(texte, position);
    }
    distinctDe[i] = position;
  });

  const cles = distincts.map(clePrimaire);
  const comparer = (i: number, j: number): number => {
    const a = cles[i];
    const b = cles[j];
    if (a !== undefined && b !== undefined && a !== b) return a < b ? -1 : 1;
    return collation.compare(distincts[i] as string, distincts[j] as string);
  };
  const ordre = distincts.map((_, i) => i).sort(comparer);
  const rangDistinct = new Uint32Array(distincts.length);
  let rang = 0;
  ordre.forEach((position, k) => {
    if (k > 0 && comparer(ordre[k - 1] as number, position) !== 0) rang += 1;
    rangDistinct[position] = rang;
  });
  return distinctDe.map((position) => rangDistinct[position] as number);
}
