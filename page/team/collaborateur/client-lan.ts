// The collaborator's calls to the owner's LAN server: same-origin requests, each answer read once here into a
// tagged value, so that the session and the screens switch on its `genre` and never read the wire again.
// Nothing a server or a network sends can make these reject.
import { normaliserStructure, type Structure } from '../../engine/structure';
import type { Enregistrement } from '../../engine/types';
import { estObjet, objet as objetJson, texte } from '../../platform/lecture-externe';
import type { CompteConnu } from './connexion';
import { DELAI_REPONSE_LAN_MS, surveillerInactivite, type Requeteur } from './echeance';
import type { OperationFile, TablesRecues } from './file-hors-ligne';

export type { Requeteur } from './echeance';

/** The texts an answer carries when the owner's device gave no reason of its own, or could not be read. */
export const MESSAGES_LAN = {
  rejoindreInjoignable: "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.",
  rejoindreRefuse: "Code d'invitation refusé par l'appareil maître.",
  communication: "Erreur de communication avec l'appareil maître sur le Wi-Fi local.",
  selIntrouvable: "Compte collaborateur introuvable sur l'appareil maître.",
  connexionRefusee: "Connexion refusée par l'appareil maître.",
  reseauInaccessible: 'Réseau Wi-Fi temporairement inaccessible.',
  snapshotRevoque: 'Session expirée ou révoquée par le Propriétaire.',
  envoiRevoque: 'Session révoquée ou expirée.',
  refusRole: 'Action refusée pour votre rôle.',
  conflit: 'Conflit de version.',
  refus: "Action refusée par l'appareil maître.",
  indisponible: 'Appareil maître momentanément indisponible.',
} as const;

/** The signed-in account as the server hands it out: no salt, no hash. */
export interface CompteCollaborateur {
  readonly id: string;
  readonly identifiant: string;
  readonly nom_complet: string;
  readonly role: string;
}

/** What the session keeps of the snapshot it last applied, to ask whether it changed. */
export interface RepereSnapshot {
  /** The answer's `ETag`: sent back as `If-None-Match`, a 304 then means nothing changed (RFC 9110 §13.1.2). */
  readonly etag: string | null;
  /** The answer's text, for a server that sends no `ETag`: an identical body is not parsed again. */
  readonly texte: string;
}

/** The owner's device answered with a refusal; `message` is its reason or the call's own. */
export interface Refus {
  readonly genre: 'refusee';
  readonly message: string;
}

/** No answer, or one that could not be read. */
export interface Injoignable {
  readonly genre: 'injoignable';
  readonly message: string;
}

/** The session ended on the owner's side (HTTP 401, or 403 for the snapshot). */
export interface Revocation {
  readonly genre: 'revoque';
  readonly message: string;
}

export type ReponseRejoindre =
  | {
      readonly genre: 'rejointe';
      readonly identifiant: string;
      /** `nom_complet`, or the identifier when it has none. */
      readonly nom: string;
      readonly compte: CompteConnu;
    }
  | Refus
  | Injoignable;

export type ReponseSel = { readonly genre: 'trouve'; readonly compte: CompteConnu } | Refus | Injoignable;

export interface ConnexionAcceptee {
  readonly genre: 'connectee';
  readonly jeton: string;
  readonly compte: CompteCollaborateur;
  readonly structure: Structure;
}

export type ReponseConnexion = ConnexionAcceptee | Refus | Injoignable;

export interface SnapshotLu {
  readonly genre: 'tables';
  /** Every table of the answer, each with only the rows that are records. */
  readonly tables: TablesRecues;
  readonly structure: Structure;
  /** Null when the answer has none readable: the signed-in account stays. */
  readonly compte: CompteCollaborateur | null;
  /** Given back at the next read, to learn whether anything changed. */
  readonly repere: RepereSnapshot;
}

/** `inchange` is only answered to a read that gave the mark of the snapshot already applied. */
export type LectureSnapshot = SnapshotLu | { readonly genre: 'inchange' } | Revocation | Injoignable;

export type ReponseEnvoi =
  /** `record` is the owner's stored version, when the answer carries one. */
  | { readonly genre: 'acceptee'; readonly record: Enregistrement | null }
  | Revocation
  /** Not sent, or its answer could not be read: the change waits in the queue. */
  | { readonly genre: 'hors_ligne' }
  /** Reached, but the owner's device could not keep the change just now (disk full, queue full, stopping). */
  | { readonly genre: 'reessayer'; readonly message: string }
  | { readonly genre: 'conflit'; readonly distant: Enregistrement; readonly message: string }
  | Refus;

export interface ClientLan {
  rejoindreEquipe(code: string, libelle: string): Promise<ReponseRejoindre>;
  lireSel(identifiant: string): Promise<ReponseSel>;
  connexionCollaborateur(donnees: Readonly<Record<string, string>>): Promise<ReponseConnexion>;
  /** The owner's tables; given the mark of the snapshot last applied, an unchanged one is not parsed. */
  lireSnapshot(jeton: string, dejaApplique?: RepereSnapshot): Promise<LectureSnapshot>;
  envoyerMutation(jeton: string, operation: OperationFile, force: boolean): Promise<ReponseEnvoi>;
  deconnexionCollaborateur(jeton: string): Promise<void>;
}

function estEnregistrement(v: unknown): v is Enregistrement {
  return estObjet(v) && typeof v.id === 'string';
}

function erreurDe(corps: Readonly<Record<string, unknown>>, defaut: string): string {
  return texte(corps.erreur) || defaut;
}

function lireCompte(brut: unknown): CompteCollaborateur | null {
  if (!estObjet(brut)) return null;
  const identifiant = texte(brut.identifiant);
  if (identifiant === '') return null;
  return {
    id: texte(brut.id) || identifiant,
    identifiant,
    nom_complet: texte(brut.nom_complet) || identifiant,
    role: texte(brut.role) || 'lecteur',
  };
}

/** The salt and the secrets an account expects, from the join or the salt lookup; null without a salt. */
function lireCompteConnu(corps: Readonly<Record<string, unknown>>): CompteConnu | null {
  if (typeof corps.sel_hex !== 'string') return null;
  return {
    selHex: corps.sel_hex,
    aMotDePasse: corps.a_mot_de_passe === true,
    premierAcces: corps.premier_acces === true,
  };
}

function lireTables(brut: unknown): Record<string, Enregistrement[]> {
  const tables: Record<string, Enregistrement[]> = {};
  for (const [nom, lignes] of Object.entries(objetJson(brut)))
    if (Array.isArray(lignes)) tables[nom] = lignes.filter(estEnregistrement);
  return tables;
}

/** The answer to POST "/api/wifi/rejoindre"; null when nothing readable came back. */
function lireReponseRejoindre(corps: Readonly<Record<string, unknown>> | null): ReponseRejoindre {
  if (corps === null) return { genre: 'injoignable', message: MESSAGES_LAN.rejoindreInjoignable };
  const identifiant = texte(corps.identifiant);
  const compte = lireCompteConnu(corps);
  if (corps.ok !== true || identifiant === '' || !compte)
    return { genre: 'refusee', message: erreurDe(corps, MESSAGES_LAN.rejoindreRefuse) };
  return { genre: 'rejointe', identifiant, nom: texte(corps.nom_complet) || identifiant, compte };
}

/** The answer to GET "/api/wifi/salt"; null when nothing readable came back. */
function lireReponseSel(corps: Readonly<Record<string, unknown>> | null): ReponseSel {
  if (corps === null) return { genre: 'injoignable', message: MESSAGES_LAN.communication };
  const compte = corps.ok === true ? lireCompteConnu(corps) : null;
  if (!compte) return { genre: 'refusee', message: erreurDe(corps, MESSAGES_LAN.selIntrouvable) };
  return { genre: 'trouve', compte };
}

/** The answer to POST "/api/wifi/login"; null when nothing readable came back. */
function lireReponseConnexion(corps: Readonly<Record<string, unknown>> | null): ReponseConnexion {
  if (corps === null) return { genre: 'injoignable', message: MESSAGES_LAN.communication };
  const jeton = texte(corps.token);
  const compte = lireCompte(corps.compte);
  if (corps.ok !== true || jeton === '' || !compte)
    return { genre: 'refusee', message: erreurDe(corps, MESSAGES_LAN.connexionRefusee) };
  return { genre: 'connectee', jeton, compte, structure: normaliserStructure(corps.structure) };
}

/** A snapshot answer that was read, other than a revocation (a 304 and a repeated text never get here). */
function lireReponseSnapshot(
  statut: number,
  corps: Readonly<Record<string, unknown>>,
  repere: RepereSnapshot,
): LectureSnapshot {
  if (statut < 200 || statut > 299 || corps.ok !== true)
    return { genre: 'injoignable', message: erreurDe(corps, MESSAGES_LAN.reseauInaccessible) };
  return {
    genre: 'tables',
    tables: lireTables(corps.tables),
    structure: normaliserStructure(corps.structure),
    compte: lireCompte(corps.compte),
    repere,
  };
}

/** A mutation answer that was read; one that could not be read is `hors_ligne` before this. */
function lireReponseEnvoi(statut: number, corps: Readonly<Record<string, unknown>>): ReponseEnvoi {
  if (statut === 401) return { genre: 'revoque', message: erreurDe(corps, MESSAGES_LAN.envoiRevoque) };
  if (statut === 403) return { genre: 'refusee', message: erreurDe(corps, MESSAGES_LAN.refusRole) };
  if (statut === 503) return { genre: 'reessayer', message: erreurDe(corps, MESSAGES_LAN.indisponible) };
  if (statut === 409 || corps.conflit === true) {
    const message = erreurDe(corps, MESSAGES_LAN.conflit);
    // Without the owner's version there is nothing to choose between: the change is refused.
    return estEnregistrement(corps.current)
      ? { genre: 'conflit', distant: corps.current, message }
      : { genre: 'refusee', message };
  }
  if (corps.ok === true)
    return { genre: 'acceptee', record: estEnregistrement(corps.record) ? corps.record : null };
  return { genre: 'refusee', message: erreurDe(corps, MESSAGES_LAN.refus) };
}

async function lireJson(reponse: Response): Promise<Record<string, unknown>> {
  return objetJson(await reponse.json());
}

function enTetes(jeton?: string): Record<string, string> {
  return {
    Accept: 'application/json',
    'Content-Type': 'application/json',
    ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}),
  };
}

/** The calls over a fetch function; one that receives nothing for `delaiMs` counts as unreachable. */
export function clientLan(brut: Requeteur, delaiMs = DELAI_REPONSE_LAN_MS): ClientLan {
  const requeter = surveillerInactivite(brut, delaiMs);
  /** The answer's object, or null when the device could not be reached or its answer read. */
  async function demander(chemin: string, init: RequestInit): Promise<Record<string, unknown> | null> {
    try {
      return await lireJson(await requeter(chemin, init));
    } catch {
      return null;
    }
  }
  const poster = (chemin: string, corps: unknown, jeton?: string) =>
    demander(chemin, { method: 'POST', headers: enTetes(jeton), body: JSON.stringify(corps) });
  return {
    rejoindreEquipe: async (code, libelle) =>
      lireReponseRejoindre(await poster('/api/wifi/rejoindre', { code: code.trim(), device_label: libelle })),
    async lireSel(identifiant) {
      const id = encodeURIComponent(identifiant.trim().toLowerCase());
      return lireReponseSel(
        await demander(`/api/wifi/salt?identifiant=${id}`, { headers: enTetes(), cache: 'no-store' }),
      );
    },
    connexionCollaborateur: async (donnees) => lireReponseConnexion(await poster('/api/wifi/login', donnees)),
    async lireSnapshot(jeton, dejaApplique) {
      try {
        // The browser adds Accept-Encoding and decodes a compressed body itself. With its own cache bypassed,
        // a 304 to our If-None-Match reaches this code as it is.
        const conditionnel: Record<string, string> = dejaApplique?.etag
          ? { 'If-None-Match': dejaApplique.etag }
          : {};
        const r = await requeter('/api/wifi/snapshot', {
          headers: { ...enTetes(jeton), ...conditionnel },
          cache: 'no-store',
        });
        if (r.status === 304 && dejaApplique) return { genre: 'inchange' };
        if (r.status === 401 || r.status === 403) {
          const corps = await lireJson(r).catch(() => ({}));
          return { genre: 'revoque', message: erreurDe(corps, MESSAGES_LAN.snapshotRevoque) };
        }
        // A server without ETags sends the same few megabytes every 4 seconds: comparing them costs far less
        // than parsing them and drawing every list again.
        const texteRecu = await r.text();
        if (r.ok && dejaApplique !== undefined && texteRecu === dejaApplique.texte)
          return { genre: 'inchange' };
        const repere: RepereSnapshot = { etag: r.headers.get('ETag'), texte: texteRecu };
        return lireReponseSnapshot(r.status, objetJson(JSON.parse(texteRecu)), repere);
      } catch {
        return { genre: 'injoignable', message: MESSAGES_LAN.reseauInaccessible };
      }
    },
    async envoyerMutation(jeton, operation, force) {
      try {
        // The queue's own marks are not part of the wire format: `force` says the same, and the server knows
        // the account from the token.
        const { force: _marque, compte: _compte, ...envoi } = operation;
        void _marque;
        void _compte;
        const r = await requeter('/api/wifi/mutate', {
          method: 'POST',
          headers: enTetes(jeton),
          body: JSON.stringify({ ...envoi, force }),
        });
        return lireReponseEnvoi(r.status, await lireJson(r));
      } catch {
        return { genre: 'hors_ligne' };
      }
    },
    async deconnexionCollaborateur(jeton) {
      await poster('/api/wifi/logout', {}, jeton);
    },
  };
}
