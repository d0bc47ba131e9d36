// The collaborator's calls to the owner's LAN server: same-origin requests, each answer read once here into
// the shapes the session relies on. Nothing a server or a network sends can make these reject.
import type { Enregistrement } from '../../engine/types';
import type { OperationFile } from './file-hors-ligne';
import { objet as objetJson } from '../../platform/lecture-externe';

export type Reponse = Readonly<Record<string, unknown>>;

export type Requeteur = (chemin: string, init: RequestInit) => Promise<Response>;

export const MESSAGE_RESEAU_INACCESSIBLE = 'Réseau Wi-Fi temporairement inaccessible.';
export const MESSAGE_HORS_LIGNE_ENVOI = 'Hors ligne : opération mise en attente de synchronisation.';

async function lireJson(reponse: Response): Promise<Record<string, unknown>> {
  return objetJson(await reponse.json());
}

function erreurDe(corps: Reponse, defaut: string): string {
  return typeof corps.erreur === 'string' && corps.erreur !== '' ? corps.erreur : defaut;
}

function enTetes(jeton?: string): Record<string, string> {
  return {
    Accept: 'application/json',
    'Content-Type': 'application/json',
    ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}),
  };
}

/** What the session keeps of the snapshot it last applied, to ask whether it changed. */
export interface RepereSnapshot {
  /** The answer's `ETag`: sent back as `If-None-Match`, a 304 then means nothing changed (RFC 9110 §13.1.2). */
  readonly etag: string | null;
  /** The answer's text, for a server that sends no `ETag`: an identical body is not parsed again. */
  readonly texte: string;
}

export interface ClientLan {
  rejoindreEquipe(code: string, libelle: string): Promise<Reponse | null>;
  lireSel(identifiant: string): Promise<Reponse | null>;
  connexionCollaborateur(donnees: Readonly<Record<string, string>>): Promise<Reponse | null>;
  /**
   * The owner's tables. Given the mark of the snapshot last applied, an unchanged one (a 304, or the same
   * text) comes back as `{ ok: true, inchange: true }` without being parsed; a parsed answer carries its
   * mark in `repere_snapshot` for the next call.
   */
  lireSnapshot(jeton: string, dejaApplique?: RepereSnapshot): Promise<Reponse>;
  envoyerMutation(jeton: string, operation: OperationFile, force: boolean): Promise<Reponse>;
  deconnexionCollaborateur(jeton: string): Promise<void>;
}

/** The calls over a fetch function; null from the sign-in calls means the device could not be reached. */
export function clientLan(requeter: Requeteur): ClientLan {
  async function poster(chemin: string, corps: unknown, jeton?: string): Promise<Reponse | null> {
    try {
      const r = await requeter(chemin, {
        method: 'POST',
        headers: enTetes(jeton),
        body: JSON.stringify(corps),
      });
      return await lireJson(r);
    } catch {
      return null;
    }
  }
  return {
    rejoindreEquipe: (code, libelle) =>
      poster('/api/wifi/rejoindre', { code: code.trim(), device_label: libelle }),
    async lireSel(identifiant) {
      const id = encodeURIComponent(identifiant.trim().toLowerCase());
      try {
        const r = await requeter(`/api/wifi/salt?identifiant=${id}`, {
          headers: enTetes(),
          cache: 'no-store',
        });
        return await lireJson(r);
      } catch {
        return null;
      }
    },
    connexionCollaborateur: (donnees) => poster('/api/wifi/login', donnees),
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
        if (r.status === 304 && dejaApplique) return { ok: true, inchange: true };
        if (r.status === 401 || r.status === 403) {
          const corps = await lireJson(r).catch(() => ({}));
          return {
            ok: false,
            revoque: true,
            erreur: erreurDe(corps, 'Session expirée ou révoquée par le Propriétaire.'),
          };
        }
        // A server without ETags sends the same few megabytes every 4 seconds: comparing them costs far less
        // than parsing them and drawing every list again.
        const texte = await r.text();
        if (r.ok && dejaApplique !== undefined && texte === dejaApplique.texte)
          return { ok: true, inchange: true };
        const corps = objetJson(JSON.parse(texte));
        const repere: RepereSnapshot = { etag: r.headers.get('ETag'), texte };
        return r.ok && corps.ok === true ? { ...corps, repere_snapshot: repere } : corps;
      } catch {
        return { ok: false, erreur: MESSAGE_RESEAU_INACCESSIBLE };
      }
    },
    async envoyerMutation(jeton, operation, force) {
      const horsLigne = { ok: false, horsLigne: true, erreur: MESSAGE_HORS_LIGNE_ENVOI };
      let r: Response;
      let corps: Record<string, unknown>;
      try {
        // The queue's own mark is not part of the wire format; `force` says the same.
        const { force: _marque, ...envoi } = operation;
        void _marque;
        r = await requeter('/api/wifi/mutate', {
          method: 'POST',
          headers: enTetes(jeton),
          body: JSON.stringify({ ...envoi, force }),
        });
        corps = await lireJson(r);
      } catch {
        return horsLigne;
      }
      if (r.status === 401)
        return { ok: false, revoque: true, erreur: erreurDe(corps, 'Session révoquée ou expirée.') };
      if (r.status === 403) return { ok: false, erreur: erreurDe(corps, 'Action refusée pour votre rôle.') };
      // The owner's device could not keep the change just now (disk full, queue full, stopping): not a refusal.
      if (r.status === 503) {
        return {
          ok: false,
          reessayer: true,
          erreur: erreurDe(corps, 'Appareil maître momentanément indisponible.'),
        };
      }
      if (r.status === 409) {
        return {
          ok: false,
          conflit: true,
          current: corps.current,
          revision: corps.revision,
          erreur: erreurDe(corps, 'Conflit de version.'),
        };
      }
      return corps;
    },
    async deconnexionCollaborateur(jeton) {
      await poster('/api/wifi/logout', {}, jeton);
    },
  };
}

export function estEnregistrement(v: unknown): v is Enregistrement {
  return typeof v === 'object' && v !== null && !Array.isArray(v) && typeof (v as Reponse).id === 'string';
}
