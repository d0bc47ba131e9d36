// The clock and the random identifiers the database operations use. They are injected so tests and the
// benchmark can drive time; the page uses the real clock.

export interface SourcesBase {
  /** The current time. */
  readonly maintenant: () => Date;
  /** A new random identifier (UUID version 4, 36 characters). */
  readonly nouvelUuid: () => string;
}

/**
 * A random UUID version 4. `crypto.randomUUID` only exists in secure contexts, so pages served over plain
 * HTTP on the local network fall back to building one from `crypto.getRandomValues` (RFC 9562, section 5.4).
 */
export function uuidAleatoire(): string {
  if (typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return uuidDepuisOctets(crypto.getRandomValues(new Uint8Array(16)));
}

/** The version 4 UUID text of 16 random bytes, with its version and variant bits set. */
export function uuidDepuisOctets(aleatoires: Uint8Array): string {
  const octets = Uint8Array.from(aleatoires.subarray(0, 16));
  octets[6] = ((octets[6] ?? 0) & 0x0f) | 0x40;
  octets[8] = ((octets[8] ?? 0) & 0x3f) | 0x80;
  const hex = Array.from(octets, (o) => o.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

export const SOURCES_REELLES: SourcesBase = {
  maintenant: () => new Date(),
  nouvelUuid: uuidAleatoire,
};
