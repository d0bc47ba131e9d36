// The lock screen's rules: which accounts it offers, what the PIN dots say, and the PIN check itself.
import { comptesActifs, trouverCompte, type Compte } from './comptes';
import { hacherSecret } from './hachage-secret';
import { LONGUEUR_PIN, validerSaisieConnexion } from './regles-secrets';

export const SOUS_TITRE_VERROUILLAGE = 'Session verrouillée — Déverrouillage local par PIN';

export function sousTitreVerrouillage(raison: string): string {
  return raison || SOUS_TITRE_VERROUILLAGE;
}

/** With two or more active accounts the identifier is chosen from a list; otherwise it is typed. */
export function identifiantEnListe(comptes: readonly Compte[]): boolean {
  return comptesActifs(comptes).length > 1;
}

export function libelleCompte(compte: Compte): string {
  return `${compte.nom_complet} (${compte.identifiant})`;
}

/**
 * The account offered first on the lock screen: the one that last unlocked this device when it is still
 * active, else the active owner, else the first active account. Storage order is no guide: ids are random,
 * so without this rule the owner would often find a collaborator selected.
 */
export function identifiantPreselectionne(
  comptes: readonly Compte[],
  dernierId: string | null = null,
): string {
  const actifs = comptesActifs(comptes);
  const choisi =
    actifs.find((c) => c.id === dernierId) ?? actifs.find((c) => c.role === 'proprietaire') ?? actifs[0];
  return (choisi ?? comptes[0])?.identifiant ?? '';
}

/**
 * The account a list of accounts holds once the accounts are read: the one the user chose, or typed into the
 * field before the list replaced it (ignoring case and surrounding spaces), else the proposed one. A list can
 * show no other value: an identifier it does not hold would be what is sent while another is on screen.
 */
export function identifiantDansListe(
  comptes: readonly Compte[],
  saisi: string | null,
  propose: string,
): string {
  const cle = (saisi ?? '').trim().toLowerCase();
  if (cle === '') return propose;
  return comptesActifs(comptes).find((c) => c.identifiant.toLowerCase() === cle)?.identifiant ?? propose;
}

export function texteEtatPin(chiffres: number, verification: boolean): string {
  if (verification) return 'Vérification sécurisée…';
  if (chiffres === 0) return 'Saisissez vos 6 chiffres';
  if (chiffres < LONGUEUR_PIN) return `${chiffres} / 6 chiffres saisis`;
  return 'PIN complet — prêt à déverrouiller';
}

export type ResultatDeverrouillage =
  | { ok: true; compte: Compte; message: '' }
  /** `viderPin` asks the screen to empty the PIN field (only after a wrong PIN). */
  | { ok: false; message: string; viderPin: boolean };

export type Hacheur = (secret: string, selHex: string) => Promise<string>;

/**
 * Every attempt costs one full derivation; there is no attempt counter, so that cost is the only brake on
 * guessing at the keyboard.
 */
export async function verifierDeverrouillage(
  comptes: readonly Compte[],
  identifiant: string,
  pin: string,
  hacher: Hacheur = hacherSecret,
): Promise<ResultatDeverrouillage> {
  const verdict = validerSaisieConnexion({ identifiant, pin });
  if (!verdict.ok) return { ok: false, message: verdict.message, viderPin: false };
  const compte = trouverCompte(comptes, identifiant);
  if (!compte) return { ok: false, message: 'Identifiant introuvable sur cet appareil.', viderPin: false };
  if (!compte.actif) {
    return { ok: false, message: 'Ce compte a été révoqué par le Propriétaire.', viderPin: false };
  }
  let empreinte = '';
  try {
    empreinte = await hacher(pin, compte.sel_hex);
  } catch {
    // A damaged salt can never match: the account answers like a wrong PIN rather than breaking the screen.
  }
  if (!empreinte || empreinte !== compte.pin_hash_hex) {
    return { ok: false, message: 'Code PIN incorrect. Veuillez réessayer.', viderPin: true };
  }
  return { ok: true, compte, message: '' };
}
