// Rounding and display of marks out of 20. Averages are decided on their two-decimal value, so 11.995 must
// give 12.00 even though the binary double nearest 11.995 lies just below it: the product by 100 is first
// brought back to twelve significant digits, which removes that representation error.

function centiemes(valeur: number): number {
  return Number((valeur * 100).toPrecision(12));
}

/** Nearest hundredth, halves away from zero. */
export function arrondiCentieme(valeur: number): number {
  return Math.round(centiemes(valeur)) / 100;
}

/** Smallest hundredth not below the value: a mark to aim for must be enough, never just short of it. */
export function plafondCentieme(valeur: number): number {
  return Math.ceil(centiemes(valeur)) / 100;
}

/** "13,50" (French decimal comma, always two decimals). */
export function afficherNote(valeur: number): string {
  return arrondiCentieme(valeur).toFixed(2).replace('.', ',');
}

/** "+1,50", "−0,75" or "0,00": a gap to the target, signed so it reads at a glance. */
export function afficherEcart(valeur: number): string {
  const arrondi = arrondiCentieme(valeur);
  if (arrondi === 0) return '0,00';
  return (arrondi > 0 ? '+' : '\u2212') + afficherNote(Math.abs(arrondi));
}
