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

export async function deriverPbkdf2Sha256(
  secret: Uint8Array<ArrayBuffer>,
  sel: Uint8Array<ArrayBuffer>,
  iterations: number,
  octets: number,
  subtil: SubtleCrypto | null = subtileDisponible(),
): Promise<Uint8Array<ArrayBuffer>> {
  if (subtil) {
    const cle = await subtil.importKey('raw', secret, 'PBKDF2', false, ['deriveBits']);
    const bits = await subtil.deriveBits(
      { name: 'PBKDF2', hash: 'SHA-256', salt: sel, iterations },
      cle,
      octets * 8,
    );
    return new Uint8Array(bits);
  }
  // Only a page without Web Crypto needs the WebAssembly or pure implementations, so they are later chunks
  // fetched here. Both yield to the event loop, so a 600,000-round derivation never freezes the page.
  const { pbkdf2Sha256Wasm } = await import('./pbkdf2-wasm');
  return (
    (await pbkdf2Sha256Wasm(secret, sel, iterations, octets)) ??
    (await pbkdf2JavaScript(secret, sel, iterations, octets))
  );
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
  const octets = await deriverPbkdf2Sha256(
    new TextEncoder().encode(secret),
    depuisHex(selHex),
    iterations,
    OCTETS_EMPREINTE,
    subtil,
  );
  return versHex(octets);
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
