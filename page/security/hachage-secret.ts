// The one secret-hashing scheme of the system: PBKDF2-HMAC-SHA-256 (RFC 8018) over the UTF-8 bytes of a PIN
// or password, with the account's 16-byte salt. The owner's page, the collaborator's browser and the LAN
// server's comparisons all depend on these exact bytes, so nothing here may trim, fold or normalise.

export const ITERATIONS_SECRET = 600_000;
export const OCTETS_SEL = 16;
export const OCTETS_EMPREINTE = 32;

/** Fills a fresh array with `n` bytes of a cryptographic random source. */
export type SourceAleatoire = (n: number) => Uint8Array<ArrayBuffer>;

export const aleatoireCrypto: SourceAleatoire = (n) => crypto.getRandomValues(new Uint8Array(n));

export function versHex(octets: Uint8Array): string {
  let hex = '';
  for (const octet of octets) hex += octet.toString(16).padStart(2, '0');
  return hex;
}

export function depuisHex(hex: string): Uint8Array<ArrayBuffer> {
  if (hex.length % 2 !== 0 || !/^[0-9a-fA-F]*$/.test(hex)) {
    throw new Error('Texte hexadécimal invalide.');
  }
  const octets = new Uint8Array(hex.length / 2);
  for (let i = 0; i < octets.length; i++) octets[i] = parseInt(hex.slice(2 * i, 2 * i + 2), 16);
  return octets;
}

export function nouveauSel(aleatoire: SourceAleatoire = aleatoireCrypto): string {
  return versHex(aleatoire(OCTETS_SEL));
}

/**
 * Web Crypto only exists in a secure context. A collaborator reaching the LAN server over plain HTTP from a
 * network address has none, so the derivation then runs in WebAssembly, or in the audited pure JavaScript
 * implementation where WebAssembly is missing.
 */
export function subtileDisponible(): SubtleCrypto | null {
  return globalThis.isSecureContext !== false && globalThis.crypto?.subtle ? globalThis.crypto.subtle : null;
}

/** One PBKDF2 derivation: the secret's bytes, the salt's, and how many bytes to derive. */
export interface DemandeDerivation {
  readonly secret: Uint8Array<ArrayBuffer>;
  readonly sel: Uint8Array<ArrayBuffer>;
  readonly octets: number;
}

/**
 * Several derivations with the same round count, asked together: without Web Crypto the WebAssembly module
 * runs up to four of them at once in the lanes of one vector, so a first access's four hashes cost about one.
 */
export async function deriverPlusieurs(
  demandes: readonly DemandeDerivation[],
  iterations: number,
  subtil: SubtleCrypto | null = subtileDisponible(),
): Promise<Uint8Array<ArrayBuffer>[]> {
  if (subtil) {
    return Promise.all(
      demandes.map(async ({ secret, sel, octets }) => {
        const cle = await subtil.importKey('raw', secret, 'PBKDF2', false, ['deriveBits']);
        const bits = await subtil.deriveBits(
          { name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations },
          cle,
          octets * 8,
        );
        return new Uint8Array(bits);
      }),
    );
  }
  // Only a page without Web Crypto needs the WebAssembly or pure implementations, so they are later chunks
  // fetched here. Both yield to the event loop, so 600,000-round derivations never freeze the page.
  const { pbkdf2Sha256WasmPlusieurs } = await import('./pbkdf2-wasm');
  const wasm = await pbkdf2Sha256WasmPlusieurs(demandes, iterations);
  return Promise.all(
    demandes.map(
      async (d, i) => wasm?.[i] ?? (await pbkdf2JavaScript(d.secret, d.sel, iterations, d.octets)),
    ),
  );
}

export async function deriverPbkdf2Sha256(
  secret: Uint8Array<ArrayBuffer>,
  sel: Uint8Array<ArrayBuffer>,
  iterations: number,
  octets: number,
  subtil: SubtleCrypto | null = subtileDisponible(),
): Promise<Uint8Array<ArrayBuffer>> {
  const [resultat] = await deriverPlusieurs([{ secret, sel, octets }], iterations, subtil);
  return resultat as Uint8Array<ArrayBuffer>;
}

/** The last resort, about ten times slower than WebAssembly. */
export async function pbkdf2JavaScript(
  secret: Uint8Array<ArrayBuffer>,
  sel: Uint8Array<ArrayBuffer>,
  iterations: number,
  octets: number,
): Promise<Uint8Array<ArrayBuffer>> {
  const [{ pbkdf2Async }, { sha256 }] = await Promise.all([
    import('@noble/hashes/pbkdf2.js'),
    import('@noble/hashes/sha2.js'),
  ]);
  return (await pbkdf2Async(sha256, secret, sel, {
    c: iterations,
    dkLen: octets,
  })) as Uint8Array<ArrayBuffer>;
}

/** Secret hash of a PIN or password: 64 lower-case hexadecimal digits. */
export async function hacherSecret(
  secret: string,
  selHex: string,
  iterations: number = ITERATIONS_SECRET,
  subtil: SubtleCrypto | null = subtileDisponible(),
): Promise<string> {
  const [empreinte] = await hacherPlusieurs([{ secret, selHex }], iterations, subtil);
  return empreinte as string;
}

export interface SecretASaler {
  readonly secret: string;
  readonly selHex: string;
}

/** The hashes of several secrets, computed together (see deriverPlusieurs), in the order asked. */
export async function hacherPlusieurs(
  secrets: readonly SecretASaler[],
  iterations: number = ITERATIONS_SECRET,
  subtil: SubtleCrypto | null = subtileDisponible(),
): Promise<string[]> {
  const encodeur = new TextEncoder();
  const demandes = secrets.map(({ secret, selHex }) => ({
    secret: encodeur.encode(secret),
    sel: depuisHex(selHex),
    octets: OCTETS_EMPREINTE,
  }));
  return (await deriverPlusieurs(demandes, iterations, subtil)).map(versHex);
}

/** Checking a secret is deriving again with the stored salt and comparing the two texts. */
export async function verifierSecret(
  secret: string,
  selHex: string,
  empreinteHex: string,
  iterations: number = ITERATIONS_SECRET,
): Promise<boolean> {
  return (await hacherSecret(secret, selHex, iterations)) === empreinteHex;
}
