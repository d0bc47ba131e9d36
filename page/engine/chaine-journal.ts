// The audit journal's hash chain: pure functions over entries, with SHA-256 from Web Crypto.
import { sha256 } from '@noble/hashes/sha2.js';
import type { EntreeJournal } from './types';

export const HASH_INITIAL = '0'.repeat(64);

type ChampsChaines = Pick<
  EntreeJournal,
  'hash_precedent' | 'horodatage' | 'utilisateur' | 'action' | 'cible' | 'details'
>;

/**
 * The text an entry's digest covers. Values are joined unescaped, and an absent value is written as
 * "undefined", exactly as entries already stored were chained.
 */
export function texteChaine(entree: Partial<ChampsChaines>): string {
  return [
    entree.hash_precedent,
    entree.horodatage,
    entree.utilisateur,
    entree.action,
    entree.cible,
    entree.details,
  ]
    .map((valeur) => `${valeur}`)
    .join('|');
}

/** SHA-256 of the UTF-8 bytes of a text, as 64 lower-case hexadecimal digits. */
export async function empreinteSha256(texte: string): Promise<string> {
  const condense = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(texte));
  return hexadecimal(new Uint8Array(condense));
}

function hexadecimal(octets: Uint8Array): string {
  return Array.from(octets, (o) => o.toString(16).padStart(2, '0')).join('');
}

/**
 * The same digest computed at once. A batch of appends chains thousands of entries inside one transaction:
 * awaiting Web Crypto for each would keep the transaction open through thousands of round trips.
 */
export function empreinteSha256Immediate(texte: string): string {
  return hexadecimal(sha256(new TextEncoder().encode(texte)));
}

/**
 * Time of a new entry: the clock's time, or one millisecond after the previous entry when the clock has not
 * moved past it, so that ordering by time always matches the chain.
 */
export function horodatageSuivant(precedent: string | undefined, maintenant: Date): string {
  const avant = precedent === undefined ? Number.NaN : Date.parse(precedent);
  if (Number.isFinite(avant) && maintenant.getTime() <= avant) return new Date(avant + 1).toISOString();
  return maintenant.toISOString();
}

export type ResultatVerification =
  | { readonly intact: true; readonly total: number }
  | { readonly intact: false; readonly total: number; readonly anomalieIndex: number };

/** Walks entries in journal order and reports the first one that breaks the chain. */
export async function verifierChaine(
  entrees: readonly Partial<EntreeJournal>[],
): Promise<ResultatVerification> {
  let attendu = HASH_INITIAL;
  for (const [index, entree] of entrees.entries()) {
    if (entree.hash_precedent !== attendu)
      return { intact: false, total: entrees.length, anomalieIndex: index };
    if ((await empreinteSha256(texteChaine(entree))) !== entree.hash_courant) {
      return { intact: false, total: entrees.length, anomalieIndex: index };
    }
    attendu = entree.hash_courant;
  }
  return { intact: true, total: entrees.length };
}
