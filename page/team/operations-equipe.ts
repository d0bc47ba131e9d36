// The team screen's operations on the owner's device: accounts, invitations, device revocation.
import { contexteBase } from '../engine/base/base-dorven';
import {
  CLE_INVITATIONS_EQUIPE,
  ecrireMeta,
  lireComptesBruts,
  stockerComptes,
} from '../engine/base/equipe-stockee';
import { ajouterJournal } from '../engine/base/journal';
import { normaliserComptes, type Compte } from '../security/comptes';
import { hacherPlusieurs, nouveauSel } from '../security/hachage-secret';
import { revoquerSessionWifi } from '../platform/commandes-hote';
import { controlerCreation, type FormulaireCollaborateur } from './collaborateurs';
import {
  ajouterInvitation,
  genererInvitation,
  tirageCrypto,
  verifierCode,
  type Invitation,
} from './invitations';
import {
  definirInvitations,
  definirSessions,
  etatSynchro,
  publierSnapshot,
  tirerEtAppliquerMutations,
} from './synchronisation';

export interface ResultatEquipe {
  readonly ok: boolean;
  readonly message: string;
}

/** Links point at the LAN server while it runs; otherwise at the page's own origin (usable once sharing starts). */
export function baseLiens(): string {
  const { statut } = etatSynchro();
  return statut.actif && statut.url_base !== '' ? statut.url_base : (globalThis.location?.origin ?? '');
}

export async function lireComptes(): Promise<Compte[]> {
  return normaliserComptes(await lireComptesBruts());
}

async function ajouterEtStockerInvitation(invitation: Invitation): Promise<void> {
  const liste = ajouterInvitation(etatSynchro().invitations, invitation);
  await ecrireMeta(CLE_INVITATIONS_EQUIPE, liste, true);
  definirInvitations(liste, invitation);
}

export async function creerCollaborateur(
  f: FormulaireCollaborateur,
  utilisateur: string,
): Promise<ResultatEquipe> {
  const comptes = await lireComptes();
  const controle = controlerCreation(
    f,
    comptes.map((c) => c.identifiant),
  );
  if (!controle.ok) return controle;
  const { sources } = contexteBase();
  const sel = nouveauSel();
  const [pinHash = '', motDePasseHash = ''] = await hacherPlusieurs([
    { secret: f.pin, selHex: sel },
    { secret: f.motDePasse, selHex: sel },
  ]);
  const compte = {
    id: sources.nouvelUuid(),
    identifiant: controle.identifiant,
    nom_affiche: controle.identifiant,
    nom_complet: f.nom.trim(),
    role: f.role,
    sel_hex: sel,
    pin_hash_hex: pinHash,
    mot_de_passe_hash_hex: motDePasseHash,
    actif: true,
    premier_acces: true,
    telephone_whatsapp: f.telephone.trim(),
    cree_le: sources.maintenant().toISOString(),
  };
  await stockerComptes([compte]);
  const invitation = genererInvitation(compte, baseLiens(), sources.maintenant(), tirageCrypto());
  await ajouterEtStockerInvitation(invitation);
  await ajouterJournal(utilisateur, 'AJOUT_COLLABORATEUR', compte.identifiant, compte.role);
  await publierSnapshot();
  return {
    ok: true,
    message: `Collaborateur créé (premier accès protégé). Invitation ${invitation.code} valable 15 minutes prête.`,
  };
}

export async function nouvelleInvitation(compte: Compte): Promise<ResultatEquipe> {
  const { sources } = contexteBase();
  const invitation = genererInvitation(compte, baseLiens(), sources.maintenant(), tirageCrypto());
  await ajouterEtStockerInvitation(invitation);
  await publierSnapshot();
  return {
    ok: true,
    message: `Nouvelle invitation 15 minutes générée pour ${compte.nom_complet} : code ${invitation.code}.`,
  };
}

export async function basculerActivationCompte(compte: Compte, utilisateur: string): Promise<ResultatEquipe> {
  if (compte.role === 'proprietaire') {
    return { ok: false, message: 'Le compte du propriétaire ne peut pas être révoqué.' };
  }
  const brut = (await lireComptesBruts()).find((c) => c.id === compte.id);
  if (!brut) return { ok: false, message: `Compte ${compte.identifiant} introuvable sur cet appareil.` };
  const actif = brut.actif !== true;
  await stockerComptes([{ ...brut, actif }]);
  await ajouterJournal(
    utilisateur,
    actif ? 'REACTIVATION_COLLAB' : 'REVOCATION_COLLAB',
    compte.identifiant,
    compte.role,
  );
  await publierSnapshot();
  await tirerEtAppliquerMutations();
  return {
    ok: true,
    message: actif
      ? `Compte ${compte.identifiant} réactivé.`
      : `Accès de ${compte.identifiant} révoqué immédiatement.`,
  };
}

export async function revoquerAppareil(
  token: string,
  libelle: string,
  utilisateur: string,
): Promise<ResultatEquipe> {
  await revoquerSessionWifi(token);
  await ajouterJournal(utilisateur, 'REVOCATION_APPAREIL_WIFI', libelle, token.slice(0, 10));
  definirSessions(
    etatSynchro().statut.sessions.filter(
      (s) => !(typeof s === 'object' && s !== null && (s as Record<string, unknown>).token === token),
    ),
  );
  return { ok: true, message: `Appareil « ${libelle} » déconnecté et révoqué immédiatement.` };
}

export async function verifierCodeInvitation(saisi: string): Promise<ResultatEquipe> {
  const resultat = verifierCode(etatSynchro().invitations, saisi, contexteBase().sources.maintenant());
  if (!resultat.ok) return resultat;
  // The manual check changes no published data: the server keeps its own statuses.
  await ecrireMeta(CLE_INVITATIONS_EQUIPE, resultat.invitations, false);
  definirInvitations(resultat.invitations);
  await ajouterJournal(
    resultat.invitation.identifiant,
    'INVITATION_VALIDEE',
    resultat.invitation.code,
    '15min_ok',
  );
  return { ok: true, message: resultat.message };
}
