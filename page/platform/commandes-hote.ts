// One wrapper per host command, each with its browser fallback for when no host is present.
import { hotePresent, invoquerHote } from './hote';
import {
  PORT_WIFI_DEFAUT,
  lireJsonHote,
  normaliserMutationsTirees,
  normaliserStatutWifi,
  statutWifiParDefaut,
  type MutationsTirees,
  type StatutWifi,
} from './statut-wifi';
import { ouvrirNouvelOnglet, telechargerBase64 } from './navigateur';

export interface FichierAEnregistrer {
  dossierApp: string;
  nomFichier: string;
  contenuBase64: string;
  ouvrirApres: boolean;
}

// Where the file went: the full path written by the host, or a download handed to the browser.
export type FichierEnregistre = { via: 'hote'; chemin: string } | { via: 'navigateur'; nomFichier: string };

// The MIME type only matters to a browser download; the host names the file by its extension.
export async function enregistrerFichierLocal(
  fichier: FichierAEnregistrer,
  typeMime = 'application/octet-stream',
): Promise<FichierEnregistre> {
  if (!hotePresent()) {
    telechargerBase64(fichier.nomFichier, fichier.contenuBase64, typeMime);
    return { via: 'navigateur', nomFichier: fichier.nomFichier };
  }
  const chemin = await invoquerHote('enregistrer_fichier_local', { ...fichier });
  return { via: 'hote', chemin: String(chemin) };
}

// A refusal or failure of the host is not shown: the address is then opened by the page itself.
export async function ouvrirUrlExterne(url: string): Promise<void> {
  if (hotePresent()) {
    try {
      await invoquerHote('ouvrir_url_externe', { url });
      return;
    } catch {
      // Falls through to the browser's own opening.
    }
  }
  ouvrirNouvelOnglet(url);
}

export async function demarrerServeurWifi(snapshotJson: string): Promise<StatutWifi> {
  if (!hotePresent()) return statutWifiParDefaut(globalThis.location?.origin ?? '');
  return normaliserStatutWifi(
    await invoquerHote('demarrer_serveur_wifi', { port: PORT_WIFI_DEFAUT, snapshotJson }),
  );
}

export async function arreterServeurWifi(): Promise<{ ok: true }> {
  if (hotePresent()) await invoquerHote('arreter_serveur_wifi');
  return { ok: true };
}

export async function etatServeurWifi(): Promise<StatutWifi> {
  if (!hotePresent()) return statutWifiParDefaut();
  try {
    return normaliserStatutWifi(await invoquerHote('etat_serveur_wifi'));
  } catch {
    return statutWifiParDefaut();
  }
}

export async function majSnapshotWifi(snapshotJson: string): Promise<{ ok: boolean; revision: number }> {
  if (!hotePresent()) return { ok: false, revision: 0 };
  const reponse = lireJsonHote(await invoquerHote('maj_snapshot_wifi', { snapshotJson }));
  return {
    ok: reponse.ok === true,
    revision: typeof reponse.revision === 'number' ? reponse.revision : 0,
  };
}

export async function tirerMutationsWifi(): Promise<MutationsTirees> {
  if (!hotePresent()) return normaliserMutationsTirees('{}');
  return normaliserMutationsTirees(await invoquerHote('tirer_mutations_wifi'));
}

export async function revoquerSessionWifi(token: string): Promise<{ ok: true }> {
  if (hotePresent()) await invoquerHote('revoquer_session_wifi', { token });
  return { ok: true };
}

export interface RappelBureau {
  readonly cle: string;
  readonly titre: string;
  readonly corps: string;
  /** "AAAA-MM-JJ": the day "Ma semaine" opens on when the notification is clicked. */
  readonly jour: string;
}

/** Shows a desktop notification; without a host there is nowhere to show it, and nothing happens. */
export async function envoyerRappel(rappel: RappelBureau): Promise<void> {
  if (!hotePresent()) return;
  await invoquerHote('envoyer_rappel', { ...rappel });
}
