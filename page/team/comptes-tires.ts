// Accounts the LAN server hands back with a pull. The server changes an account in one way only: the secrets a
// collaborator chooses at first access. Everything else about an account (revocation, role, name) is the owner's,
// and may have changed on this page while the pull was on its way, so a pulled copy never replaces it whole.

/** What a first access sets on the server, and nothing else. */
const CHAMPS_PREMIER_ACCES = ['sel_hex', 'pin_hash_hex', 'mot_de_passe_hash_hex', 'premier_acces'] as const;

type Compte = Readonly<Record<string, unknown>>;

/**
 * The account rows to store for the pulled ones: an account this page does not know is stored as pulled; a known
 * one takes the pulled secrets only when the server saw its first access and this page has not yet; the others
 * are left as they are.
 */
export function comptesAStocker(
  stockes: readonly Compte[],
  tires: readonly Compte[],
): Record<string, unknown>[] {
  const parId = new Map(stockes.map((c) => [c.id, c]));
  const aStocker: Record<string, unknown>[] = [];
  for (const tire of tires) {
    const stocke = parId.get(tire.id);
    if (stocke === undefined) {
      aStocker.push({ ...tire });
      continue;
    }
    if (stocke.premier_acces !== true || tire.premier_acces !== false) continue;
    const secrets = Object.fromEntries(
      CHAMPS_PREMIER_ACCES.filter((champ) => champ in tire).map((champ) => [champ, tire[champ]]),
    );
    aStocker.push({ ...stocke, ...secrets });
  }
  return aStocker;
}
