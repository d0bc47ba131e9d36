// Deadlines for the collaborator's calls to the owner's device. A request the network swallows (a phone
// leaving the Wi-Fi, the owner's laptop falling asleep mid-answer) otherwise never settles, and the one pass
// that empties the offline queue waits on it until the page is reloaded.

export type Requeteur = (chemin: string, init: RequestInit) => Promise<Response>;

/** How long a call may go without receiving anything (headers, or a byte of its body) before it is dropped. */
export const DELAI_REPONSE_LAN_MS = 30_000;

/** Statuses whose answer has no body: nothing to watch once the headers came. */
const SANS_CORPS = new Set([101, 103, 204, 205, 304]);

/**
 * The calls of `requeter`, each dropped once nothing has arrived for `ms`: the headers must come within it,
 * then each part of the body. A large answer still arriving on a weak link is never cut, however long it
 * takes. A browser that cannot watch the body's progress gives the whole body ten times as long.
 */
export function surveillerInactivite(requeter: Requeteur, ms: number): Requeteur {
  return async (chemin, init) => {
    if (typeof AbortController === 'undefined') return requeter(chemin, init);
    const controleur = new AbortController();
    let minuterie: ReturnType<typeof setTimeout> | undefined;
    const relancer = (delai = ms) => {
      clearTimeout(minuterie);
      minuterie = setTimeout(() => controleur.abort(), delai);
    };
    const arreter = () => clearTimeout(minuterie);
    relancer();
    let reponse: Response;
    try {
      reponse = await requeter(chemin, { ...init, signal: controleur.signal });
    } catch (erreur) {
      arreter();
      throw erreur;
    }
    if (!reponse.body || SANS_CORPS.has(reponse.status)) {
      arreter();
      return reponse;
    }
    if (typeof TransformStream === 'undefined') {
      relancer(ms * 10);
      return reponse;
    }
    relancer();
    const suivi = reponse.body.pipeThrough(
      new TransformStream<Uint8Array, Uint8Array>({
        transform(morceau, sortie) {
          relancer();
          sortie.enqueue(morceau);
        },
        flush: arreter,
      }),
    );
    return new Response(suivi, {
      status: reponse.status,
      statusText: reponse.statusText,
      headers: reponse.headers,
    });
  };
}
