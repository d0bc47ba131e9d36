// Readers of values that come from outside the page's own types: JSON from the host, the LAN server, a file or
// storage, and whatever a failed promise throws. One definition each, so that a missing value reads the same
// everywhere.

/** The message of a thrown value, whatever was thrown. */
export function texteErreur(erreur: unknown): string {
  return erreur instanceof Error ? erreur.message : String(erreur);
}

/** A plain JSON object (not null, not a list). */
export function estObjet(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur);
}

/** The value as a JSON object; anything else reads as an empty one. */
export function objet(valeur: unknown): Record<string, unknown> {
  return estObjet(valeur) ? valeur : {};
}

/** The value as text; anything that is not a string, a missing value included, reads as ''. */
export function texte(valeur: unknown): string {
  return typeof valeur === 'string' ? valeur : '';
}
