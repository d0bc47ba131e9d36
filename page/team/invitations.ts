import { texte } from '../platform/lecture-externe';
// Invitation codes, the stored invitation list and the invitation message: plain functions, the clock and the
// random draw passed in.

export const CLE_INVITATIONS = 'invitations_equipe';
export const DUREE_INVITATION_MS = 900_000;
export const INVITATIONS_GARDEES = 30;

export interface Invitation {
  code: string;
  collaborateur_id: string;
  identifiant: string;
  nom_complet: string;
  telephone_whatsapp: string;
  lien_local: string;
  cree_le: string;
  expire_le: string;
  expire_le_ms: number;
  statut: string;
}

export interface CompteInvite {
  readonly id: string;
  readonly identifiant: string;
  readonly nom_complet: string;
  readonly telephone_whatsapp?: string;
}

/** Six decimal digits from one unsigned 32-bit draw; a number below 100000 keeps its leading zeros. */
export function codeInvitation(tirage: number): string {
  return String((tirage >>> 0) % 1_000_000).padStart(6, '0');
}

/** One unsigned 32-bit number from the cryptographic generator. */
export function tirageCrypto(): number {
  return crypto.getRandomValues(new Uint32Array(1))[0] ?? 0;
}

export function lienInvitation(base: string, code: string): string {
  return `${base.replace(/\/+$/, '')}/rejoindre-equipe?invite=${code}`;
}

export function genererInvitation(
  compte: CompteInvite,
  base: string,
  maintenant: Date,
  tirage: number,
  telephone = '',
): Invitation {
  const code = codeInvitation(tirage);
  const expire = maintenant.getTime() + DUREE_INVITATION_MS;
  return {
    code,
    collaborateur_id: compte.id,
    identifiant: compte.identifiant,
    nom_complet: compte.nom_complet,
    telephone_whatsapp: compte.telephone_whatsapp || telephone,
    lien_local: lienInvitation(base, code),
    cree_le: maintenant.toISOString(),
    expire_le: new Date(expire).toISOString(),
    expire_le_ms: expire,
    statut: 'active',
  };
}

/** The new invitation first, then the others, the 30 newest kept. */
export function ajouterInvitation(liste: readonly Invitation[], invitation: Invitation): Invitation[] {
  return [invitation, ...liste].slice(0, INVITATIONS_GARDEES);
}

/**
 * The stored list (or the server's copy) as invitations; entries without a code are dropped, and a missing
 * `expire_le_ms` is filled from `expire_le` so the server can compare instants.
 */
export function normaliserInvitations(brut: unknown): Invitation[] {
  if (!Array.isArray(brut)) return [];
  const resultat: Invitation[] = [];
  for (const e of brut) {
    if (typeof e !== 'object' || e === null) continue;
    const l = e as Record<string, unknown>;
    const code = texte(l.code);
    if (!/^\d{6}$/.test(code)) continue;
    const expireLe = texte(l.expire_le);
    const ms =
      typeof l.expire_le_ms === 'number' && Number.isFinite(l.expire_le_ms)
        ? l.expire_le_ms
        : Date.parse(expireLe) || 0;
    resultat.push({
      code,
      collaborateur_id: texte(l.collaborateur_id),
      identifiant: texte(l.identifiant),
      nom_complet: texte(l.nom_complet),
      telephone_whatsapp: texte(l.telephone_whatsapp),
      lien_local: texte(l.lien_local),
      cree_le: texte(l.cree_le),
      expire_le: expireLe,
      expire_le_ms: ms,
      statut: texte(l.statut) || 'active',
    });
  }
  return resultat.slice(0, INVITATIONS_GARDEES);
}

export type ResultatValidation = { valide: true; raison: '' } | { valide: false; raison: string };

export function validerInvitation(
  invitation: Invitation,
  code: string,
  maintenant: Date,
): ResultatValidation {
  if (invitation.statut === 'annulee') return { valide: false, raison: 'Cette invitation a été annulée.' };
  if (invitation.statut === 'consommee')
    return { valide: false, raison: 'Cette invitation a déjà été utilisée.' };
  const expire = Date.parse(invitation.expire_le);
  // An unreadable expiry is treated as expired: such an invitation cannot be shown to be still valid.
  if (!Number.isFinite(expire) || maintenant.getTime() > expire) {
    return {
      valide: false,
      raison: 'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
    };
  }
  if (invitation.code !== code.trim()) return { valide: false, raison: "Code d'invitation incorrect." };
  return { valide: true, raison: '' };
}

/** "HH:MM" in local time. */
export function heureLocale(iso: string): string {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return '';
  return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
}

export function messageInvitation(
  nomApplication: string,
  invitation: Invitation,
  nomWifi: string,
  nomProprietaire: string,
): string {
  const reseau = nomWifi.trim() || "le réseau Wi-Fi de l'équipe";
  return [
    "*DORVEN | Invitation à rejoindre l'équipe*",
    '',
    `Bonjour *${invitation.nom_complet}*,`,
    '',
    `Votre accès collaborateur à *${nomApplication}* est prêt.`,
    '',
    "*1. Rejoignez le Wi-Fi de l'équipe*",
    `Connectez votre appareil à ${reseau}. L'appareil maître doit être allumé et le partage local actif.`,
    '',
    '*2. Ouvrez votre invitation*',
    invitation.lien_local,
    `Code d'invitation : *${invitation.code}*`,
    `Valable jusqu'à *${heureLocale(invitation.expire_le)}*, soit 15 minutes après sa génération.`,
    '',
    '*3. Connectez-vous à votre compte*',
    `Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *${invitation.identifiant}*, votre mot de passe et votre PIN personnel à six chiffres.`,
    '',
    `Si votre invitation a expiré, demandez-en une nouvelle à ${nomProprietaire}.`,
  ].join('\n');
}

export type ResultatVerificationCode =
  | { ok: true; invitations: Invitation[]; invitation: Invitation; message: string }
  | { ok: false; message: string };

/** The manual check of a code read out by a collaborator; on success the invitation is marked "consommee". */
export function verifierCode(
  invitations: readonly Invitation[],
  saisi: string,
  maintenant: Date,
): ResultatVerificationCode {
  const code = saisi.trim();
  if (!/^\d{6}$/.test(code)) return { ok: false, message: "Saisissez le code d'invitation à 6 chiffres." };
  const invitation = invitations.find((i) => i.code === code);
  if (!invitation) {
    return { ok: false, message: "Aucun code d'invitation correspondant trouvé sur cet appareil maître." };
  }
  const validation = validerInvitation(invitation, code, maintenant);
  if (!validation.valide) return { ok: false, message: validation.raison };
  const consommee = { ...invitation, statut: 'consommee' };
  return {
    ok: true,
    invitation: consommee,
    invitations: invitations.map((i) => (i === invitation ? consommee : i)),
    message: `Invitation ${code} vérifiée et validée pour ${invitation.nom_complet} (${invitation.identifiant}). Ce collaborateur peut se connecter.`,
  };
}
