// A deadline for the collaborator's calls to the owner's device. A request the network swallows (a phone
// leaving the Wi-Fi, the owner's laptop falling asleep mid-answer) otherwise never settles, and the one pass
// that empties the offline queue waits on it until the page is reloaded.

/** How long one call may take, answer body included; far beyond a snapshot of 50,000 records on slow Wi-Fi. */
export const DELAI_REPONSE_LAN_MS = 30_000;

/**
 * A signal that aborts after `ms`. Given to `fetch`, it ends the wait for the headers and the reading of the
 * body alike, which then reject like a network failure. Null where the browser has no AbortController.
 */
export function signalEcheance(ms: number): AbortSignal | null {
  if (typeof AbortSignal === 'undefined') return null;
  if (typeof AbortSignal.timeout === 'function') return AbortSignal.timeout(ms);
  const controleur = new AbortController();
  setTimeout(() => controleur.abort(), ms);
  return controleur.signal;
}
