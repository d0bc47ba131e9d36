// Dates are kept as "JJ/MM/AAAA" texts everywhere; the year-month-day form only exists for the platform
// date picker, for sorting and as the result of a successful validation.

// The definition's automatic date values and the date field share one notion of "today" (local time).
export { dateDuJour } from '../definition';

export interface ValidationDate {
  valide: boolean;
  erreur?: string;
  iso?: string;
}

export const MESSAGE_FORMAT_DATE = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
export const MESSAGE_MOIS = 'Le mois doit être compris entre 01 et 12.';
export const MESSAGE_ANNEE = "L'année doit être comprise entre 1900 et 2100.";
export const MESSAGE_JOUR = 'Le jour doit être compris entre 01 et 31.';
export const MESSAGE_DATE_OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';

export const ANNEE_MIN_SAISIE = 1900;
export const ANNEE_MAX_SAISIE = 2100;

const FORMAT_JJ_MM_AAAA = /^(\d{2})\/(\d{2})\/(\d{4})$/;
const DEBUT_ISO = /^(\d{4})-(\d{2})-(\d{2})/;

const VALIDE: ValidationDate = { valide: true };

function invalide(erreur: string): ValidationDate {
  return { valide: false, erreur };
}

function deuxChiffres(n: number): string {
  return String(n).padStart(2, '0');
}

export function estBissextile(annee: number): boolean {
  return (annee % 4 === 0 && annee % 100 !== 0) || annee % 400 === 0;
}

/** Number of days of a month (1 to 12) in the Gregorian calendar. */
export function joursDansMois(annee: number, mois: number): number {
  if (mois === 2) return estBissextile(annee) ? 29 : 28;
  return [4, 6, 9, 11].includes(mois) ? 30 : 31;
}

export function validerDate(texte: string): ValidationDate {
  const saisie = texte.trim();
  const morceaux = FORMAT_JJ_MM_AAAA.exec(saisie);
  if (!morceaux) return invalide(MESSAGE_FORMAT_DATE);
  const [, jj = '', mm = '', aaaa = ''] = morceaux;
  const jour = Number(jj);
  const mois = Number(mm);
  const annee = Number(aaaa);
  if (mois < 1 || mois > 12) return invalide(MESSAGE_MOIS);
  if (annee < ANNEE_MIN_SAISIE || annee > ANNEE_MAX_SAISIE) return invalide(MESSAGE_ANNEE);
  if (jour < 1 || jour > joursDansMois(annee, mois)) {
    return invalide(`La date ${saisie} n'existe pas dans le calendrier.`);
  }
  return { valide: true, iso: `${aaaa}-${mm}-${jj}` };
}

/** Checks what can already be checked while the user is still typing. */
export function validerDatePartielle(texte: string, obligatoire: boolean): ValidationDate {
  const saisie = texte.trim();
  if (saisie === '') return obligatoire ? invalide(MESSAGE_DATE_OBLIGATOIRE) : VALIDE;
  const chiffres = texte.replace(/\D/g, '');
  if (chiffres.length >= 2) {
    const jour = Number(chiffres.slice(0, 2));
    if (jour < 1 || jour > 31) return invalide(MESSAGE_JOUR);
  }
  if (chiffres.length >= 4) {
    const mois = Number(chiffres.slice(2, 4));
    if (mois < 1 || mois > 12) return invalide(MESSAGE_MOIS);
  }
  return saisie.length === 10 ? validerDate(saisie) : VALIDE;
}

/**
 * Typing aid: slashes are placed automatically, so whatever the user types (or pastes, including a
 * year-month-day date) ends up in the "JJ/MM/AAAA" shape, never ending with a slash.
 */
export function formaterSaisieDate(texte: string): string {
  const saisie = texte.trim();
  const iso = DEBUT_ISO.exec(saisie);
  if (iso) return `${iso[3]}/${iso[2]}/${iso[1]}`;
  const chiffres = saisie.replace(/\D/g, '').slice(0, 8);
  if (chiffres.length <= 2) return chiffres;
  if (chiffres.length <= 4) return `${chiffres.slice(0, 2)}/${chiffres.slice(2)}`;
  return `${chiffres.slice(0, 2)}/${chiffres.slice(2, 4)}/${chiffres.slice(4)}`;
}

export function isoVersDate(texte: string): string {
  const iso = DEBUT_ISO.exec(texte.trim());
  return iso ? `${iso[3]}/${iso[2]}/${iso[1]}` : texte;
}

export function formaterDate(jour: number, mois: number, annee: number): string {
  return `${deuxChiffres(jour)}/${deuxChiffres(mois)}/${String(annee).padStart(4, '0')}`;
}

/** Day, month and year of a valid "JJ/MM/AAAA" text, or undefined. */
export function lireDate(texte: string): { jour: number; mois: number; annee: number } | undefined {
  const resultat = validerDate(texte);
  if (!resultat.valide || !resultat.iso) return undefined;
  const [annee, mois, jour] = resultat.iso.split('-').map(Number);
  return { jour: jour ?? 1, mois: mois ?? 1, annee: annee ?? ANNEE_MIN_SAISIE };
}

/**
 * The part of a "JJ/MM/AAAA" text to select for a caret position, so a double click or double touch picks the
 * day, the month or the year as a whole. Returned as [start, end) character offsets.
 */
export function segmentDate(positionCurseur: number): [number, number] {
  if (positionCurseur <= 2) return [0, 2];
  if (positionCurseur <= 5) return [3, 5];
  return [6, 10];
}

/** Two touches count as a double touch when they end less than this many milliseconds apart. */
export const DELAI_DOUBLE_TOUCHE_MS = 320;

export function estDoubleTouche(finPrecedenteMs: number | undefined, finActuelleMs: number): boolean {
  return finPrecedenteMs !== undefined && finActuelleMs - finPrecedenteMs < DELAI_DOUBLE_TOUCHE_MS;
}
