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
import { ouvrirNouvelOnglet, telechargerBase64, telechargerFichier } from './navigateur';

export interface FichierAEnregistrer {
  dossierApp: string;
  nomFichier: string;
  contenuBase64: string;
  ouvrirApres: boolean;
}

// Where the file went: the full path written by the host, or a download handed to the browser.
export type FichierEnregistre = { via: 'hote'; chemin: string } | { via: 'navigateur'; nomFichier: string };

// The MIME type only matters to a browser download; the host names the file by its extension. A download takes
// `pret`, the same file already made, when there is one; the host always receives the base64 text.
export async function enregistrerFichierLocal(
  fichier: FichierAEnregistrer,
  typeMime = 'application/octet-stream',
  pret?: Blob,
): Promise<FichierEnregistre> {
  if (!hotePresent()) {
    if (pret) telechargerFichier(fichier.nomFichier, pret);
    else telechargerBase64(fichier.nomFichier, fichier.contenuBase64, typeMime);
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

/**
 * `revisionRecue` acknowledges the pulled batches up to that revision, which the snapshot contains; it is left
 * out when there is nothing to acknowledge. A host that predates acknowledgements ignores it.
 */
export async function majSnapshotWifi(
  snapshotJson: string,
  revisionRecue?: number,
): Promise<{ ok: boolean; revision: number }> {
  if (!hotePresent()) return { ok: false, revision: 0 };
  const reponse = lireJsonHote(
    await invoquerHote('maj_snapshot_wifi', { snapshotJson, ...acquittement(revisionRecue) }),
  );
  return {
    ok: reponse.ok === true,
    revision: typeof reponse.revision === 'number' ? reponse.revision : 0,
  };
}

/**
 * `revisionRecue`: the revision of the last pull answer the page stored whole; the host drops those changes
 * before answering. Without it the host hands out again everything it still holds.
 */
export async function tirerMutationsWifi(revisionRecue?: number): Promise<MutationsTirees> {
  if (!hotePresent()) return normaliserMutationsTirees('{}');
  return normaliserMutationsTirees(await invoquerHote('tirer_mutations_wifi', acquittement(revisionRecue)));
}

// The host takes a whole number of at least 0; anything else acknowledges nothing rather than being refused.
function acquittement(revisionRecue: number | undefined): { revision_recue?: number } {
  return revisionRecue !== undefined && Number.isSafeInteger(revisionRecue) && revisionRecue >= 0
    ? { revision_recue: revisionRecue }
    : {};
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
