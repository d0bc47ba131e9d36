// Number entry and display. Fields group digits with a narrow no-break space (U+202F); amounts shown with
// their currency use a no-break space (U+00A0), so lists and documents never break an amount across lines.

export const ESPACE_FINE = '\u202F';
export const ESPACE_INSECABLE = '\u00A0';

const BLANCS = /[\s\u00A0\u202F]/g;
const SAISIES_VIDES = new Set(['', '-', '.', '-.']);

/** Reads what the user typed; text that is not a number gives the empty string (the stored empty value). */
export function analyserNombre(texte: string, decimal: boolean): number | '' {
  const sansBlancs = texte.replace(BLANCS, '').replace(',', '.');
  const nettoye = sansBlancs.replace(decimal ? /[^0-9.-]/g : /[^0-9-]/g, '');
  if (SAISIES_VIDES.has(nettoye)) return '';
  const nombre = Number(nettoye);
  return Number.isFinite(nombre) ? nombre : '';
}

function grouper(chiffres: string, separateur: string): string {
  return chiffres.replace(/\B(?=(\d{3})+(?!\d))/g, separateur);
}

/** Decimal digits of a whole number, without exponent notation however large it is. */
function chiffresEntier(entierPositif: number): string {
  return entierPositif < 1e21 ? String(entierPositif) : BigInt(entierPositif).toString();
}

function afficherEntier(nombre: number): string {
  const tronque = Math.trunc(nombre);
  const signe = tronque < 0 ? '-' : '';
  return signe + grouper(chiffresEntier(Math.abs(tronque)), ESPACE_FINE);
}

function afficherDecimal(nombre: number): string {
  const absolu = Math.abs(nombre);
  if (absolu >= 1e21) return afficherEntier(nombre);
  const [entier = '0', fraction = ''] = absolu.toFixed(4).split('.');
  const decimales = fraction.replace(/0+$/, '');
  const nul = /^0*$/.test(entier) && decimales === '';
  const signe = nombre < 0 && !nul ? '-' : '';
  return signe + grouper(entier, ESPACE_FINE) + (decimales ? `,${decimales}` : '');
}

function estVide(valeur: unknown): boolean {
  return valeur === undefined || valeur === null || valeur === '';
}

/**
 * Text of a numeric field. With focus the field starts from the stored value written plainly, so the user
 * edits digits and not the display grouping; the component then shows what the user types.
 */
export function afficherNombre(valeur: unknown, type: string, focused: boolean): string {
  if (estVide(valeur)) return '';
  const texte = String(valeur);
  if (focused) return texte;
  const nombre = Number(texte.replace(BLANCS, '').replace(',', '.'));
  if (texte.trim() === '' || !Number.isFinite(nombre)) return texte;
  return type === 'decimal' ? afficherDecimal(nombre) : afficherEntier(nombre);
}

/** Amount with its currency, rounded to whole units with halves rounded upward (2.5 → 3, −2.5 → −2). */
export function afficherMontant(n: unknown, devise = 'FCFA'): string {
  const nombre = typeof n === 'number' ? n : Number(n);
  // Math.round rounds halves toward +∞, which is the rule, and is exact where floor(x + 0.5) is not.
  const arrondi = Number.isFinite(nombre) ? Math.round(nombre) : 0;
  const signe = arrondi < 0 ? '-' : '';
  return `${signe}${grouper(chiffresEntier(Math.abs(arrondi)), ESPACE_INSECABLE)} ${devise}`;
}

/** A number written plainly, with a decimal comma: a point in French text reads as a typing error. */
function nombreFrancais(nombre: number): string {
  return String(nombre).replace('.', ',');
}

const DECIMAL_TEXTE = /^-?\d+\.\d+$/;

/**
 * Display text of a stored value outside the form (lists, record sheet, documents): numbers and decimal
 * fields with a decimal comma, everything else as stored. Stored values and CSV keep the point.
 */
export function texteValeurAffichee(type: string | undefined, valeur: unknown): string {
  if (valeur === undefined || valeur === null) return '';
  if (typeof valeur === 'number') return Number.isFinite(valeur) ? nombreFrancais(valeur) : '';
  const texte = String(valeur);
  if ((type === 'decimal' || type === 'calcule') && DECIMAL_TEXTE.test(texte.trim()))
    return texte.trim().replace('.', ',');
  return texte;
}
