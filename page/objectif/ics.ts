// Writing iCalendar files (RFC 5545): content lines ended by CRLF (3.1), TEXT values escaped (3.3.11), lines
// longer than 75 octets folded without cutting a UTF-8 sequence (3.1), DATE and floating DATE-TIME values
// (3.3.4, 3.3.5), and the properties every event needs (3.6.1: UID, DTSTAMP, DTSTART).
import type { Jour } from './dates-jour';

export interface Moment {
  readonly jour: Jour;
  /** Minutes after midnight, local time; absent for a whole day. */
  readonly minutes?: number;
}

export interface EvenementCalendrier {
  /** Globally unique and stable: the same record always gives the same UID, so a re-import updates it. */
  readonly uid: string;
  /** Revision number of the record, so a calendar keeps the newer of two imports (3.8.7.4). */
  readonly sequence: number;
  readonly resume: string;
  readonly description?: string;
  readonly lieu?: string;
  /** A whole-day event when `minutes` is absent; `fin` is then the day after its last day (3.6.1). */
  readonly debut: Moment;
  readonly fin: Moment;
  readonly annule?: boolean;
}

export interface Calendrier {
  readonly prodid: string;
  readonly nom: string;
  readonly evenements: readonly EvenementCalendrier[];
  /** Written as every event's DTSTAMP: when this file was produced. */
  readonly maintenant: Date;
}

const FIN_LIGNE = '\r\n';
const OCTETS_PAR_LIGNE = 75;

/** TEXT value: backslash, semicolon, comma and line breaks escaped; other control characters dropped. */
export function echapperTexte(texte: string): string {
  return texte
    .replace(/\\/g, '\\\\')
    .replace(/;/g, '\\;')
    .replace(/,/g, '\\,')
    .replace(/\r\n|\r|\n/g, '\\n')
    .split('')
    .filter((c) => !estControle(c.charCodeAt(0)))
    .join('');
}

/** Control characters other than HTAB may not appear in a value (3.1, 3.3.11). */
function estControle(code: number): boolean {
  return (code < 0x20 && code !== 0x09) || code === 0x7f;
}

function octetsUtf8(pointDeCode: number): number {
  return pointDeCode < 0x80 ? 1 : pointDeCode < 0x800 ? 2 : pointDeCode < 0x10000 ? 3 : 4;
}

/**
 * Folds one content line into physical lines of at most 75 octets: each continuation starts with a space,
 * which counts in its 75. Characters are kept whole, so no line ends inside a UTF-8 sequence.
 */
export function plierLigne(ligne: string): string {
  const morceaux: string[] = [];
  let courant = '';
  let octets = 0;
  for (const caractere of ligne) {
    const taille = octetsUtf8(caractere.codePointAt(0) ?? 0);
    if (octets + taille > OCTETS_PAR_LIGNE) {
      morceaux.push(courant);
      courant = ' ';
      octets = 1;
    }
    courant += caractere;
    octets += taille;
  }
  morceaux.push(courant);
  return morceaux.join(FIN_LIGNE);
}

function deux(n: number): string {
  return String(n).padStart(2, '0');
}

function texteDate(j: Jour): string {
  return `${String(j.annee).padStart(4, '0')}${deux(j.mois)}${deux(j.jour)}`;
}

/** Floating local time or a DATE value, with the parameter that goes with it. */
function propriete(nom: string, moment: Moment): string {
  if (moment.minutes === undefined) return `${nom};VALUE=DATE:${texteDate(moment.jour)}`;
  return `${nom}:${texteDate(moment.jour)}T${deux(Math.floor(moment.minutes / 60))}${deux(moment.minutes % 60)}00`;
}

function horodatageUtc(instant: Date): string {
  return (
    `${texteDate({ annee: instant.getUTCFullYear(), mois: instant.getUTCMonth() + 1, jour: instant.getUTCDate() })}` +
    `T${deux(instant.getUTCHours())}${deux(instant.getUTCMinutes())}${deux(instant.getUTCSeconds())}Z`
  );
}

function lignesEvenement(e: EvenementCalendrier, dtstamp: string): string[] {
  const lignes = [
    'BEGIN:VEVENT',
    `UID:${echapperTexte(e.uid)}`,
    `DTSTAMP:${dtstamp}`,
    propriete('DTSTART', e.debut),
    propriete('DTEND', e.fin),
    `SEQUENCE:${Math.max(0, Math.trunc(e.sequence))}`,
    `SUMMARY:${echapperTexte(e.resume)}`,
  ];
  if (e.lieu) lignes.push(`LOCATION:${echapperTexte(e.lieu)}`);
  if (e.description) lignes.push(`DESCRIPTION:${echapperTexte(e.description)}`);
  if (e.annule) lignes.push('STATUS:CANCELLED');
  lignes.push('END:VEVENT');
  return lignes;
}

export function ecrireCalendrier(calendrier: Calendrier): string {
  const dtstamp = horodatageUtc(calendrier.maintenant);
  const lignes = [
    'BEGIN:VCALENDAR',
    'VERSION:2.0',
    `PRODID:${calendrier.prodid}`,
    'CALSCALE:GREGORIAN',
    'METHOD:PUBLISH',
    `X-WR-CALNAME:${echapperTexte(calendrier.nom)}`,
    ...calendrier.evenements.flatMap((e) => lignesEvenement(e, dtstamp)),
    'END:VCALENDAR',
  ];
  return lignes.map(plierLigne).join(FIN_LIGNE) + FIN_LIGNE;
}
