// Saving one module's records as a calendar file, through the same path as every other produced file.
import type { ValeursEnregistrement } from '../../definition';
import { texteVersBase64 } from '../../documents/base64';
import { enregistrerFichier } from '../../documents/enregistrer-fichier';
import { TYPE_MIME_CALENDRIER, fichierCalendrier } from '../../objectif/fichier-calendrier';

export const AUCUN_EVENEMENT = 'Aucune fiche datée à exporter dans le calendrier.';

function pluriel(n: number, singulier: string, plurielTexte: string): string {
  return `${n} ${n > 1 ? plurielTexte : singulier}`;
}

export async function exporterCalendrier(
  moduleId: string,
  enregistrements: readonly ValeursEnregistrement[],
  maintenant: Date = new Date(),
): Promise<{ readonly ok: boolean; readonly message: string }> {
  const fichier = fichierCalendrier(moduleId, enregistrements, maintenant);
  if (fichier.evenements === 0) return { ok: false, message: AUCUN_EVENEMENT };
  const resultat = await enregistrerFichier(
    fichier.nom,
    TYPE_MIME_CALENDRIER,
    texteVersBase64(fichier.contenu),
  );
  if (!resultat.ok) return resultat;
  const details = [pluriel(fichier.evenements, 'événement', 'événements')];
  if (fichier.sansDate > 0)
    details.push(
      pluriel(fichier.sansDate, 'fiche sans date valide ignorée', 'fiches sans date valide ignorées'),
    );
  return { ok: true, message: `${resultat.message} (${details.join(' ; ')})` };
}
