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

export interface MutationsTirees {
  mutations: unknown[];
  comptes_maj: unknown[];
  invitations_maj: unknown[];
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

function objet(valeur: unknown): Record<string, unknown> {
  return typeof valeur === 'object' && valeur !== null && !Array.isArray(valeur)
    ? (valeur as Record<string, unknown>)
    : {};
}

function liste(valeur: unknown): unknown[] {
  return Array.isArray(valeur) ? valeur : [];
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

export function normaliserMutationsTirees(reponse: unknown): MutationsTirees {
  const brut = lireJsonHote(reponse);
  return {
    mutations: liste(brut.mutations),
    comptes_maj: liste(brut.comptes_maj),
    invitations_maj: liste(brut.invitations_maj),
    sessions: liste(brut.sessions),
    revision: entier(brut.revision, 0),
  };
}
