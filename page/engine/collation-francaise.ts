// French text order (`Intl.Collator('fr')`) for a whole column at once. Calling the collator inside a sort of
// tens of thousands of rows costs far more than the rows themselves, so each text gets a primary key that
// compares with plain `<`, and the collator is only asked when two primary keys are equal.
//
// The collator compares the base letters of the two texts first (its primary level) and looks at accents and
// case only when those are equal. For characters that weigh exactly one primary collation element, the
// primary level of a text is the sequence of its characters' primary weights, so a text of such characters
// can be keyed by the ranks of those weights. The ranks are read from this engine's own collator, not written
// down, so the keys follow whatever version of the collation tables the engine carries.
import { jusquAuBout } from './etapes';

const collation = new Intl.Collator('fr');

// Printable ASCII, the Latin-1 letters and the usual French typographic marks and signs. Left out on purpose:
// letters and signs that expand to several collation elements (æ, œ, ß, …, ligatures) and control characters,
// which may be ignorable; a text containing any of them is always compared by the collator itself.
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
 * Per UTF-16 code unit, the rank of its primary weight plus one, or 0 for a character outside the simple set.
 * Characters equal at the primary level (e, é, E) share a rank. The ranks stay below 256, so keys are
 * one-byte strings, which the engine compares fastest.
 */
function tableRangsPrimaires(): Uint8Array {
  const collationBase = new Intl.Collator('fr', { sensitivity: 'base' });
  const tries = [...CARACTERES_SIMPLES].sort(collationBase.compare);
  const table = new Uint8Array(PLUS_GRAND_CODE);
  let rang = 1;
  tries.forEach((caractere, i) => {
    if (i > 0 && collationBase.compare(tries[i - 1] as string, caractere) !== 0) rang += 1;
    table[caractere.charCodeAt(0)] = rang;
  });
  return table;
}

let rangsPrimaires: Uint8Array | undefined;

// Ligatures the collator weighs as their two letters at the primary level (œ as o then e): keyed by those
// letters' ranks when this engine's collator agrees, in context, so "Œuvres" needs no collator call.
const LIGATURES: Readonly<Record<string, string>> = { œ: 'oe', Œ: 'OE', æ: 'ae', Æ: 'AE' };
let rangsLigatures: Map<number, string> | undefined;

function tableLigatures(rangs: Uint8Array): Map<number, string> {
  const collationBase = new Intl.Collator('fr', { sensitivity: 'base' });
  const table = new Map<number, string>();
  for (const [ligature, lettres] of Object.entries(LIGATURES)) {
    const accord = ['', 'a', 'z', 'o', 'e', 'f', 'p'].every(
      (voisin) =>
        collationBase.compare(ligature + voisin, lettres + voisin) === 0 &&
        collationBase.compare(voisin + ligature, voisin + lettres) === 0,
    );
    if (accord)
      table.set(
        ligature.charCodeAt(0),
        String.fromCharCode(...[...lettres].map((c) => rangs[c.charCodeAt(0)] as number)),
      );
  }
  return table;
}

/** Longest run of codes given to one `String.fromCharCode` call, well under any engine's argument limit. */
const MORCEAU_CODES = 4096;

/** The primary key of a text, or undefined when a character of it is outside the simple set. */
export function clePrimaire(texte: string): string | undefined {
  rangsPrimaires ??= tableRangsPrimaires();
  rangsLigatures ??= tableLigatures(rangsPrimaires);
  const codes: number[] = [];
  for (let i = 0; i < texte.length; i += 1) {
    const code = texte.charCodeAt(i);
    const rang = code < PLUS_GRAND_CODE ? rangsPrimaires[code] : 0;
    if (rang) {
      codes.push(rang);
      continue;
    }
    const lettres = rangsLigatures.get(code);
    if (lettres === undefined) return undefined;
    codes.push(lettres.charCodeAt(0), lettres.charCodeAt(1));
  }
  if (codes.length <= MORCEAU_CODES) return String.fromCharCode(...codes);
  let cle = '';
  for (let debut = 0; debut < codes.length; debut += MORCEAU_CODES) {
    cle += String.fromCharCode(...codes.slice(debut, debut + MORCEAU_CODES));
  }
  return cle;
}

/** Rows looked at to tell whether a column repeats its values. */
const ECHANTILLON = 1024;

/** Items handled between two steps of a ranking done in steps: well under a millisecond of work. */
const PAS_ETAPE = 2048;

/**
 * Texts to rank, each once when the column repeats its values (then a few hundred keys stand for many
 * thousands of rows), or all of them when it hardly does, where setting duplicates apart costs more than it
 * saves. `de[i]` is the position of `textes[i]` among them.
 */
function* distincts(
  textes: readonly string[],
): Generator<void, { readonly textes: readonly string[]; readonly de: Uint32Array }> {
  // Spread over the whole column: rows are often stored in the order they were typed, so the first ones can
  // all differ while the column as a whole repeats a few hundred values.
  const pas = Math.max(1, Math.floor(textes.length / ECHANTILLON));
  const echantillon = new Set<string>();
  let vus = 0;
  for (let i = 0; i < textes.length && vus < ECHANTILLON; i += pas, vus += 1)
    echantillon.add(textes[i] as string);
  if (echantillon.size * 4 > vus * 3) {
    return { textes, de: Uint32Array.from(textes, (_, i) => i) };
  }
  const positions = new Map<string, number>();
  const uniques: string[] = [];
  const de = new Uint32Array(textes.length);
  for (let i = 0; i < textes.length; i += 1) {
    const texte = textes[i] as string;
    let position = positions.get(texte);
    if (position === undefined) {
      position = uniques.length;
      uniques.push(texte);
      positions.set(texte, position);
    }
    de[i] = position;
    if (i % PAS_ETAPE === PAS_ETAPE - 1) yield;
  }
  return { textes: uniques, de };
}

/**
 * Sorts positions with `comparer` in steps: runs of PAS_ETAPE are sorted by the engine's own sort, then merged
 * two by two, the merge pausing every PAS_ETAPE positions. Stable, like the engine's sort.
 */
function* trierParEtapes(n: number, comparer: (i: number, j: number) => number): Generator<void, number[]> {
  let ordre = Array.from({ length: n }, (_, i) => i);
  for (let debut = 0; debut < n; debut += PAS_ETAPE) {
    const run = ordre.slice(debut, debut + PAS_ETAPE).sort(comparer);
    for (let k = 0; k < run.length; k += 1) ordre[debut + k] = run[k] as number;
    yield;
  }
  let tampon = new Array<number>(n);
  for (let largeur = PAS_ETAPE; largeur < n; largeur *= 2) {
    let ecrits = 0;
    for (let debut = 0; debut < n; debut += 2 * largeur) {
      const milieu = Math.min(debut + largeur, n);
      const fin = Math.min(debut + 2 * largeur, n);
      let a = debut;
      let b = milieu;
      for (let k = debut; k < fin; k += 1) {
        // On equal items the left run goes first, which keeps the sort stable.
        if (b >= fin || (a < milieu && comparer(ordre[a] as number, ordre[b] as number) <= 0)) {
          tampon[k] = ordre[a] as number;
          a += 1;
        } else {
          tampon[k] = ordre[b] as number;
          b += 1;
        }
        ecrits += 1;
        if (ecrits % PAS_ETAPE === 0) yield;
      }
    }
    [ordre, tampon] = [tampon, ordre];
  }
  return ordre;
}

/**
 * The ranking of `rangsCollation`, done in steps: each step is a bounded piece of the work, so that a page can
 * rank a large column between two frames without ever holding its thread for long.
 */
export function* etapesRangsCollation(textes: readonly string[]): Generator<void, Uint32Array> {
  const { textes: aRanger, de } = yield* distincts(textes);
  const cles = new Array<string | undefined>(aRanger.length);
  for (let i = 0; i < aRanger.length; i += 1) {
    cles[i] = clePrimaire(aRanger[i] as string);
    if (i % PAS_ETAPE === PAS_ETAPE - 1) yield;
  }
  const comparer = (i: number, j: number): number => {
    const a = cles[i];
    const b = cles[j];
    if (a !== undefined && b !== undefined) {
      if (a !== b) return a < b ? -1 : 1;
      if (aRanger[i] === aRanger[j]) return 0;
    }
    return collation.compare(aRanger[i] as string, aRanger[j] as string);
  };
  const ordre = yield* trierParEtapes(aRanger.length, comparer);
  const rangDe = new Uint32Array(aRanger.length);
  let rang = 0;
  for (let k = 0; k < ordre.length; k += 1) {
    const position = ordre[k] as number;
    if (k > 0 && comparer(ordre[k - 1] as number, position) !== 0) rang += 1;
    rangDe[position] = rang;
    if (k % PAS_ETAPE === PAS_ETAPE - 1) yield;
  }
  return de.map((position) => rangDe[position] as number);
}

/**
 * The rank of each text in French order: texts the collator holds equal share a rank, and a lower rank sorts
 * first. Ranks compare like `Intl.Collator('fr').compare` on every pair of the given texts.
 */
export function rangsCollation(textes: readonly string[]): Uint32Array {
  return jusquAuBout(etapesRangsCollation(textes));
}
