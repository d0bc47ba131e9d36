// The encrypted backup file: AES-256-GCM (NIST SP 800-38D) under a key derived from the pass phrase with
// PBKDF2-HMAC-SHA-256 (RFC 8018). The file is JSON whose member order and two-space indentation are part of
// the format, so it is built and read here only.
import { aleatoireCrypto, ITERATIONS_SECRET, type SourceAleatoire } from './hachage-secret';

const OCTETS_SEL = 16;
const OCTETS_IV = 12;
const OCTETS_ETIQUETTE = 16;

export interface FichierSauvegarde {
  version: 1;
  algorithme: 'AES-256-GCM';
  kdf: 'PBKDF2-SHA-256';
  iterations: number;
  sel: number[];
  iv: number[];
  donnees: number[];
}

export class FichierSauvegardeInvalide extends Error {}

function subtilRequis(): SubtleCrypto {
  const subtil = globalThis.crypto?.subtle;
  if (!subtil) throw new Error('Chiffrement AES-256-GCM indisponible dans ce navigateur.');
  return subtil;
}

async function deriverCle(
  phrase: string,
  sel: Uint8Array<ArrayBuffer>,
  iterations: number,
): Promise<CryptoKey> {
  const subtil = subtilRequis();
  const base = await subtil.importKey('raw', new TextEncoder().encode(phrase), 'PBKDF2', false, [
    'deriveKey',
  ]);
  return subtil.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations },
    base,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

export async function chiffrerSauvegarde(
  payload: unknown,
  phrase: string,
  aleatoire: SourceAleatoire = aleatoireCrypto,
  iterations: number = ITERATIONS_SECRET,
): Promise<FichierSauvegarde> {
  const sel = aleatoire(OCTETS_SEL);
  const iv = aleatoire(OCTETS_IV);
  const cle = await deriverCle(phrase, sel, iterations);
  const clair = new TextEncoder().encode(JSON.stringify(payload));
  const chiffre = await subtilRequis().encrypt({ name: 'AES-GCM', iv, tagLength: 128 }, cle, clair);
  return {
    version: 1,
    algorithme: 'AES-256-GCM',
    kdf: 'PBKDF2-SHA-256',
    iterations,
    sel: Array.from(sel),
    iv: Array.from(iv),
    donnees: Array.from(new Uint8Array(chiffre)),
  };
}

/** A wrong pass phrase and a damaged file fail alike: the authentication tag check cannot tell them apart. */
export async function dechiffrerSauvegarde(fichier: FichierSauvegarde, phrase: string): Promise<unknown> {
  const cle = await deriverCle(phrase, new Uint8Array(fichier.sel), fichier.iterations);
  const clair = await subtilRequis().decrypt(
    { name: 'AES-GCM', iv: new Uint8Array(fichier.iv), tagLength: 128 },
    cle,
    new Uint8Array(fichier.donnees),
  );
  return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(clair));
}

export function serialiserFichierSauvegarde(fichier: FichierSauvegarde): string {
  return JSON.stringify(fichier, null, 2);
}

function octets(valeur: unknown, minimum: number, membre: string): number[] {
  const valide =
    Array.isArray(valeur) &&
    valeur.length >= minimum &&
    valeur.every((o) => Number.isInteger(o) && o >= 0 && o <= 255);
  if (!valide) throw new FichierSauvegardeInvalide(`Membre « ${membre} » invalide.`);
  return valeur as number[];
}

/**
 * Reads a backup file's text once, at the edge. `version`, `algorithme` and `kdf` are not checked, so files
 * written by earlier builds stay readable; an absent or zero iteration count means the historical 600,000.
 */
export function lireFichierSauvegarde(texte: string): FichierSauvegarde {
  let brut: unknown;
  try {
    brut = JSON.parse(texte);
  } catch {
    throw new FichierSauvegardeInvalide("Le fichier n'est pas du JSON.");
  }
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) {
    throw new FichierSauvegardeInvalide("Le fichier n'est pas une sauvegarde.");
  }
  const objet = brut as Record<string, unknown>;
  const iterationsLues = objet.iterations ?? 0;
  if (!Number.isSafeInteger(iterationsLues) || (iterationsLues as number) < 0) {
    throw new FichierSauvegardeInvalide('Membre « iterations » invalide.');
  }
  return {
    version: 1,
    algorithme: 'AES-256-GCM',
    kdf: 'PBKDF2-SHA-256',
    iterations: (iterationsLues as number) || ITERATIONS_SECRET,
    sel: octets(objet.sel, 1, 'sel'),
    iv: octets(objet.iv, 1, 'iv'),
    donnees: octets(objet.donnees, OCTETS_ETIQUETTE, 'donnees'),
  };
}
