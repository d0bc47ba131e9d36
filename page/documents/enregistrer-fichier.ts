// Saving a produced file: written by the host under the user's Documents folder, or handed to the browser
// as a download when the page runs without the host.
import { APPLICATION } from '../definition';
import { enregistrerFichierLocal } from '../platform/commandes-hote';
import { hotePresent } from '../platform/hote';
import { texteErreur } from '../platform/lecture-externe';

export interface ResultatEnregistrement {
  ok: boolean;
  /** The full path written by the host, or the file name of a browser download. */
  chemin: string;
  message: string;
}

/**
 * The sub-folder name: the application name without accents, reduced to letters, digits, spaces, "_" and
 * "-", so the host receives a name that is valid on every file system.
 */
export function nomDossierApp(nom: string = APPLICATION.nom): string {
  const nettoye = nom
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^A-Za-z0-9 _-]/g, '')
    .trim();
  return nettoye || 'DORVEN';
}

export async function enregistrerFichier(
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
  ouvrirApres = false,
  /** The same file already made (see `enregistrerFichierLocal`). */
  pret?: Blob,
): Promise<ResultatEnregistrement> {
  const avecHote = hotePresent();
  try {
    const resultat = await enregistrerFichierLocal(
      {
        dossierApp: nomDossierApp(),
        nomFichier,
        contenuBase64,
        ouvrirApres,
      },
      typeMime,
      pret,
    );
    if (resultat.via === 'hote') {
      return { ok: true, chemin: resultat.chemin, message: `Fichier enregistré dans : ${resultat.chemin}` };
    }
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (erreur) {
    const message = avecHote
      ? `Échec d'enregistrement : ${texteErreur(erreur)}`
      : `Échec du téléchargement : ${texteErreur(erreur)}`;
    return { ok: false, chemin: '', message };
  }
}
