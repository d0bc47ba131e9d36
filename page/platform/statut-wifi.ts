import { objet } from './lecture-externe';
// The page's copy of the LAN server status and of a pull, normalised once where the host's JSON arrives.

export const PORT_WIFI_DEFAUT = 47820;

export interface StatutWifi {
  actif: boolean;
  ip: string;
  port: number;
  url_base: string;
  sessions: unknown[];
  revision: number;
}

/** A record as the LAN server stored it; the server refuses any upsert whose record has no text `id`. */
export type RecordWifi = Readonly<Record<string, unknown>> & { readonly id: string };

/** A collaborator's accepted change, as pulled from the LAN server's queue. */
export type MutationWifi =
  | {
      readonly op_uuid: string;
      readonly type: 'upsert';
      readonly table: string;
      readonly record: RecordWifi;
      readonly utilisateur: string;
    }
  | {
      readonly op_uuid: string;
      readonly type: 'delete';
      readonly table: string;
      readonly id: string;
      readonly utilisateur: string;
    };

/** The journal's author of a pulled change that names no collaborator. */
export const UTILISATEUR_WIFI_DEFAUT = 'collab_wifi';

export interface MutationsTirees {
  mutations: MutationWifi[];
  /** Entries of the queue that were not a well-formed change; they are left out of `mutations`. */
  mutationsIgnorees: number;
  /** Null when the server's accounts did not change since the last pull: nothing is to be replaced. */
  comptes_maj: unknown[] | null;
  /** Null when the invitations did not change; an empty list means every invitation is gone. */
  invitations_maj: unknown[] | null;
  sessions: unknown[];
  revision: number;
}

export function statutWifiParDefaut(urlBase = ''): StatutWifi {
  return {
    actif: false,
    ip: '127.0.0.1',
    port: PORT_WIFI_DEFAUT,
    url_base: urlBase,
    sessions: [],
    revision: 0,
  };
}

function liste(valeur: unknown): unknown[] {
  return Array.isArray(valeur) ? valeur : [];
}

function texteNonVide(valeur: unknown): string | undefined {
  return typeof valeur === 'string' && valeur !== '' ? valeur : undefined;
}

function entier(valeur: unknown, defaut: number): number {
  return typeof valeur === 'number' && Number.isFinite(valeur) ? valeur : defaut;
}

// Host answers that carry data are JSON texts; anything malformed falls back to the defaults.
export function lireJsonHote(reponse: unknown): Record<string, unknown> {
  if (typeof reponse !== 'string') return objet(reponse);
  try {
    return objet(JSON.parse(reponse));
  } catch {
    return {};
  }
}

export function normaliserStatutWifi(reponse: unknown): StatutWifi {
  const brut = lireJsonHote(reponse);
  const defaut = statutWifiParDefaut();
  return {
    actif: brut.actif === true,
    ip: typeof brut.ip === 'string' ? brut.ip : defaut.ip,
    port: entier(brut.port, defaut.port),
    url_base: typeof brut.url_base === 'string' ? brut.url_base : '',
    sessions: liste(brut.sessions),
    revision: entier(brut.revision, 0),
  };
}

/**
 * One queued change, or undefined when it is not one the owner's page could apply. The queue survives in the
 * server's state file, so its entries are checked here rather than trusted by the code that writes them.
 */
export function lireMutationWifi(brut: unknown): MutationWifi | undefined {
  const entree = objet(brut);
  const opUuid = texteNonVide(entree.op_uuid);
  const table = texteNonVide(entree.table);
  if (opUuid === undefined || table === undefined) return undefined;
  const utilisateur = texteNonVide(entree.utilisateur) ?? UTILISATEUR_WIFI_DEFAUT;
  if (entree.type === 'upsert') {
    const record = objet(entree.record);
    const id = texteNonVide(record.id);
    if (id === undefined) return undefined;
    return { op_uuid: opUuid, type: 'upsert', table, record: { ...record, id }, utilisateur };
  }
  if (entree.type === 'delete') {
    const id = texteNonVide(entree.id);
    if (id === undefined) return undefined;
    return { op_uuid: opUuid, type: 'delete', table, id, utilisateur };
  }
  return undefined;
}

export function normaliserMutationsTirees(reponse: unknown): MutationsTirees {
  const brut = lireJsonHote(reponse);
  const entrees = liste(brut.mutations);
  const mutations = entrees.map(lireMutationWifi).filter((m): m is MutationWifi => m !== undefined);
  return {
    mutations,
    mutationsIgnorees: entrees.length - mutations.length,
    comptes_maj: Array.isArray(brut.comptes_maj) ? brut.comptes_maj : null,
    invitations_maj: Array.isArray(brut.invitations_maj) ? brut.invitations_maj : null,
    sessions: liste(brut.sessions),
    revision: entier(brut.revision, 0),
  };
}
