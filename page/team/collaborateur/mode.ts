import { objet, texte } from '../../platform/lecture-externe';
import { DELAI_REPONSE_LAN_MS, surveillerInactivite } from './echeance';
// Whether this page was served to a collaborator by an owner's device. The desktop window serves the same
// page, so a host being present without an invitation in the address always means the owner's application.

export interface InfoServeur {
  readonly app_nom: string;
  readonly app_version: string;
  readonly structure_nom: string;
  readonly revision: number;
}

export interface ModeCollaborateur {
  readonly estSecondaire: boolean;
  readonly info: InfoServeur | null;
  readonly inviteParam: string;
}

export interface EnvironnementPage {
  /** The page's address. */
  readonly adresse: string;
  /** The document carries the LAN server's collaborator marker. */
  readonly marquee: boolean;
  readonly hotePresent: boolean;
  /** GET "/api/wifi/info"; rejects on a network failure. */
  lireInfo(): Promise<Response>;
}

export async function detecterModeCollaborateur(env: EnvironnementPage): Promise<ModeCollaborateur> {
  const url = new URL(env.adresse);
  const inviteParam = (url.searchParams.get('invite') ?? '').trim();
  const surRejoindre = url.pathname.includes('/rejoindre-equipe');
  const invite = surRejoindre || inviteParam !== '';
  const non: ModeCollaborateur = { estSecondaire: false, info: null, inviteParam };
  const selonAdresse: ModeCollaborateur = { estSecondaire: invite, info: null, inviteParam };
  if (env.hotePresent && !invite) return non;
  if (!env.marquee && !invite) return non;
  let reponse: Response;
  try {
    reponse = await env.lireInfo();
  } catch {
    return selonAdresse;
  }
  if (!reponse.ok) return selonAdresse;
  if (!(reponse.headers.get('content-type') ?? '').includes('application/json')) return non;
  let brut: unknown;
  try {
    brut = await reponse.json();
  } catch {
    return selonAdresse;
  }
  const info = objet(brut);
  if (info.mode_principal !== true) return selonAdresse;
  return {
    estSecondaire: true,
    inviteParam,
    info: {
      app_nom: texte(info.app_nom),
      app_version: texte(info.app_version),
      structure_nom: texte(info.structure_nom),
      revision: typeof info.revision === 'number' ? info.revision : 0,
    },
  };
}

/** The page's own environment, read once at start. */
export function environnementNavigateur(hotePresent: boolean): EnvironnementPage {
  return {
    adresse: window.location.href,
    marquee: document.querySelector('meta[name="dorven-wifi-host"]') !== null,
    hotePresent,
    // Without an answer in time the address decides, as when the device cannot be reached at all.
    lireInfo: () =>
      surveillerInactivite((chemin, init) => fetch(chemin, init), DELAI_REPONSE_LAN_MS)('/api/wifi/info', {
        headers: { Accept: 'application/json' },
        cache: 'no-store',
      }),
  };
}
