// The seam to the desktop host. The host injects `__DORVEN_INVOKE__` before any page script runs; in a
// collaborator's browser or a plain browser it is absent and the callers use their browser fallbacks.

type FonctionInvocation = (commande: string, args: Record<string, unknown>) => Promise<unknown>;

interface FenetreAvecHote {
  __DORVEN_INVOKE__?: unknown;
}

function fonctionInvocation(): FonctionInvocation | null {
  const invoquer = (globalThis as FenetreAvecHote).__DORVEN_INVOKE__;
  return typeof invoquer === 'function' ? (invoquer as FonctionInvocation) : null;
}

// Asked afresh at every call: the answer is never cached.
export function hotePresent(): boolean {
  return fonctionInvocation() !== null;
}

// Whatever the host rejects with, the caller gets an Error carrying the host's own text.
export async function invoquerHote(commande: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const invoquer = fonctionInvocation();
  if (!invoquer) throw new Error(`Hôte absent : commande ${commande} indisponible`);
  try {
    return await invoquer(commande, args);
  } catch (erreur) {
    throw new Error(erreur instanceof Error ? erreur.message : String(erreur), { cause: erreur });
  }
}
