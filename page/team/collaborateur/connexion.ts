// The sign-in forms' checks, in the order the collaborator meets them, and the login request built from them.

export const RE_CODE = /^\d{6}$/;

export const MESSAGES_CONNEXION = {
  code: "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.",
  identifiant: 'Saisissez votre identifiant collaborateur.',
  pin: 'Saisissez votre code PIN à 6 chiffres.',
  premierAccesDetecte:
    'Premier accès détecté : définissez votre nouveau mot de passe personnel et votre nouveau PIN à 6 chiffres ci-dessous.',
  motDePasse: 'Saisissez votre mot de passe.',
  nouveauMdpCourt: 'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.',
  confirmationMdp: 'La confirmation du nouveau mot de passe ne correspond pas.',
  mdpIdentique: 'Choisissez un mot de passe différent du mot de passe initial.',
  nouveauPin: 'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.',
  confirmationPin: 'La confirmation du nouveau PIN ne correspond pas.',
  pinIdentique: 'Choisissez un PIN personnel différent du PIN initial.',
} as const;

export interface SaisieConnexion {
  readonly identifiant: string;
  readonly motDePasse: string;
  readonly pin: string;
  readonly nouveauMdp: string;
  readonly nouveauMdpConfirmation: string;
  readonly nouveauPin: string;
  readonly nouveauPinConfirmation: string;
}

/** What the sign-in screen knows of the account, from the join or the salt lookup. */
export interface CompteConnu {
  readonly selHex: string;
  readonly aMotDePasse: boolean;
  readonly premierAcces: boolean;
}

export function identifiantNormalise(saisie: string): string {
  return saisie.trim().toLowerCase();
}

/** Checks made before any salt is needed. */
export function controlerAvantSel(s: SaisieConnexion): string | null {
  if (identifiantNormalise(s.identifiant) === '') return MESSAGES_CONNEXION.identifiant;
  if (!RE_CODE.test(s.pin)) return MESSAGES_CONNEXION.pin;
  return null;
}

/** The first access's block must be filled before the first try once the salt revealed it. */
export function premierAccesIncomplet(s: SaisieConnexion, compte: CompteConnu): boolean {
  return compte.premierAcces && (s.nouveauMdp === '' || s.nouveauPin === '');
}

/** Checks made once the salt is known; null when the login may be sent. */
export function controlerAvecCompte(s: SaisieConnexion, compte: CompteConnu): string | null {
  if (compte.aMotDePasse && s.motDePasse === '') return MESSAGES_CONNEXION.motDePasse;
  if (!compte.premierAcces) return null;
  if (s.nouveauMdp.length < 6) return MESSAGES_CONNEXION.nouveauMdpCourt;
  if (s.nouveauMdp !== s.nouveauMdpConfirmation) return MESSAGES_CONNEXION.confirmationMdp;
  if (compte.aMotDePasse && s.nouveauMdp === s.motDePasse) return MESSAGES_CONNEXION.mdpIdentique;
  if (!RE_CODE.test(s.nouveauPin)) return MESSAGES_CONNEXION.nouveauPin;
  if (s.nouveauPin !== s.nouveauPinConfirmation) return MESSAGES_CONNEXION.confirmationPin;
  if (s.nouveauPin === s.pin) return MESSAGES_CONNEXION.pinIdentique;
  return null;
}

/** Hashes several secrets, each with its salt, in the order given: asked together, they are computed together. */
export type Hacheur = (secrets: readonly { secret: string; selHex: string }[]) => Promise<string[]>;

/** The body of POST "/api/wifi/login": hashes only, never a secret in clear. */
export async function corpsConnexion(
  s: SaisieConnexion,
  compte: CompteConnu,
  codeInvite: string,
  libelle: string,
  hacher: Hacheur,
  nouveauSel: () => string,
): Promise<Record<string, string>> {
  const secrets = [{ cle: 'pin_hash_hex', secret: s.pin, selHex: compte.selHex }];
  if (compte.aMotDePasse)
    secrets.push({ cle: 'mot_de_passe_hash_hex', secret: s.motDePasse, selHex: compte.selHex });
  const corps: Record<string, string> = {
    identifiant: identifiantNormalise(s.identifiant),
    pin_hash_hex: '',
    mot_de_passe_hash_hex: '',
    code_invite: codeInvite,
    nouveau_sel_hex: '',
    nouveau_pin_hash_hex: '',
    nouveau_mdp_hash_hex: '',
    device_label: libelle,
  };
  if (compte.premierAcces && RE_CODE.test(s.nouveauPin)) {
    const sel = nouveauSel();
    corps.nouveau_sel_hex = sel;
    secrets.push({ cle: 'nouveau_pin_hash_hex', secret: s.nouveauPin, selHex: sel });
    if (s.nouveauMdp.length >= 6)
      secrets.push({ cle: 'nouveau_mdp_hash_hex', secret: s.nouveauMdp, selHex: sel });
  }
  // The first access's four hashes are independent once the salts are known: one request for all of them.
  const empreintes = await hacher(secrets);
  secrets.forEach(({ cle }, i) => (corps[cle] = empreintes[i] ?? ''));
  return corps;
}
