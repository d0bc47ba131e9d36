// Base64 of text for the saving path: the CSV export, the backup and the synchronisation packages all feed
// `enregistrerFichier` with it.

// `String.fromCharCode(...slice)` spreads its argument onto the stack; slices keep large files under the
// engines' argument limits.
const TRANCHE = 32768;

export function octetsVersBase64(octets: Uint8Array): string {
  let binaire = '';
  for (let debut = 0; debut < octets.length; debut += TRANCHE) {
    binaire += String.fromCharCode(...octets.subarray(debut, debut + TRANCHE));
  }
  return btoa(binaire);
}

/** Base64 of the UTF-8 bytes of a text. */
export function texteVersBase64(texte: string): string {
  return octetsVersBase64(new TextEncoder().encode(texte));
}
