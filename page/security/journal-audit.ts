// What the journal screen reads and shows. The chain itself (append, chained text, verification) belongs to
// the database engine; this file only turns it into the screen's texts.
import type { ResultatVerification } from '../engine/chaine-journal';
import { base } from '../engine/base/base-dorven';
import { verifierJournal } from '../engine/base/journal';
import type { EntreeJournal } from '../engine/types';

export { verifierJournal };
export type { ResultatVerification };

export const ENTREES_AFFICHEES = 80;

export function messageVerification(resultat: ResultatVerification): string {
  return resultat.intact
    ? `Chaîne SHA-256 intacte (${resultat.total} entrées).`
    : `Anomalie détectée à l'index ${resultat.anomalieIndex}.`;
}

/** "2026-11-21T08:15:30.123Z" is shown as "2026-11-21 08:15:30": date and time to the second, in UTC. */
export function horodatageAffiche(horodatage: string): string {
  return horodatage.replace('T', ' ').slice(0, 19);
}

export function empreinteCourte(hashCourant: string): string {
  return hashCourant.slice(0, 12);
}

/** The latest entries, newest first. */
export function lireDernieresEntrees(nombre: number = ENTREES_AFFICHEES): Promise<EntreeJournal[]> {
  return base().journal.orderBy('horodatage').reverse().limit(nombre).toArray();
}
