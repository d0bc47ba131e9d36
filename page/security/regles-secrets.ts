// Rules that PINs, passwords and identifiers must meet before anything is hashed or stored, with the exact
// messages the screens show. Each validator returns the first failing rule, in the order the user reads the form.

export const LONGUEUR_PIN = 6;
export const LONGUEUR_MIN_MOT_DE_PASSE = 6;

export type Verdict = { ok: true; message: '' } | { ok: false; message: string };

const ACCEPTE: Verdict = { ok: true, message: '' };
const refus = (message: string): Verdict => ({ ok: false, message });

/** What a PIN field keeps of typed or pasted text: its digits, at most six. */
export function filtrerPin(saisie: string): string {
  return saisie.replace(/[^0-9]/g, '').slice(0, LONGUEUR_PIN);
}

export function estPinValide(pin: string): boolean {
  return /^[0-9]{6}$/.test(pin);
}

/** Passwords are taken as typed; their length is the page's text length (UTF-16 code units). */
function motDePasseAssezLong(motDePasse: string): boolean {
  return motDePasse.length >= LONGUEUR_MIN_MOT_DE_PASSE;
}

export function validerInitialisation(saisie: { identifiant: string; pin: string }): Verdict {
  if (!saisie.identifiant.trim()) return refus("L'identifiant Propriétaire est obligatoire.");
  if (!estPinValide(saisie.pin)) return refus('Le code PIN doit comporter exactement 6 chiffres.');
  return ACCEPTE;
}

export function validerSaisieConnexion(saisie: { identifiant: string; pin: string }): Verdict {
  if (!saisie.identifiant.trim()) return refus('Sélectionnez ou saisissez votre identifiant.');
  if (!estPinValide(saisie.pin)) return refus('Saisissez votre code PIN personnel à 6 chiffres.');
  return ACCEPTE;
}

export function validerNouveauCollaborateur(
  saisie: { nomComplet: string; identifiant: string; motDePasse: string; pin: string },
  identifiantsExistants: readonly string[],
): Verdict {
  if (
    !saisie.nomComplet.trim() ||
    !saisie.identifiant.trim() ||
    !motDePasseAssezLong(saisie.motDePasse) ||
    !estPinValide(saisie.pin)
  ) {
    return refus(
      "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.",
    );
  }
  const identifiant = saisie.identifiant.trim().toLowerCase();
  if (identifiantsExistants.some((existant) => existant.trim().toLowerCase() === identifiant)) {
    return refus('Cet identifiant existe déjà sur cet appareil.');
  }
  return ACCEPTE;
}

export function validerPremierAcces(saisie: {
  motDePasseInitial: string;
  nouveauMotDePasse: string;
  confirmationMotDePasse: string;
  pinInitial: string;
  nouveauPin: string;
  confirmationPin: string;
}): Verdict {
  if (!motDePasseAssezLong(saisie.nouveauMotDePasse)) {
    return refus('Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.');
  }
  if (saisie.confirmationMotDePasse !== saisie.nouveauMotDePasse) {
    return refus('La confirmation du nouveau mot de passe ne correspond pas.');
  }
  if (saisie.nouveauMotDePasse === saisie.motDePasseInitial) {
    return refus('Choisissez un mot de passe différent du mot de passe initial.');
  }
  if (!estPinValide(saisie.nouveauPin)) {
    return refus('Votre nouveau PIN personnel doit comporter exactement 6 chiffres.');
  }
  if (saisie.confirmationPin !== saisie.nouveauPin) {
    return refus('La confirmation du nouveau PIN ne correspond pas.');
  }
  if (saisie.nouveauPin === saisie.pinInitial) {
    return refus('Choisissez un PIN personnel différent du PIN initial.');
  }
  return ACCEPTE;
}
