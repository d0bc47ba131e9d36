// The texts of the CSV import, shown verbatim in the list's information bar and in the preview.
import { afficherNombre } from '../engine/nombres';
import type { RaisonSignalement } from './valeurs-csv';

export const MESSAGE_IMPORT_REFUSE = 'Rôle Lecteur : import CSV refusé.';
export const MESSAGE_AUCUNE_DONNEE = 'Le fichier CSV ne contient aucune donnée à importer.';
export const MESSAGE_ILLISIBLE =
  "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";
export const MESSAGE_WINDOWS_1252 = 'Fichier lu en Windows-1252 (il n’était pas en UTF-8).';
export const MESSAGE_ANNULE = 'Import CSV annulé : aucune ligne écrite.';

/** Reported values shown one by one; the rest are counted. */
export const SIGNALEMENTS_AFFICHES = 10;

export function messageImport(n: number): string {
  return `${n} ligne(s) importée(s) depuis le fichier CSV.`;
}

export function messageGuillemetOuvert(ligne: number): string {
  return `Ligne ${ligne} : un guillemet ouvert n’est jamais fermé. Aucune ligne n’a été importée.`;
}

export function messageProgression(faites: number, total: number): string {
  const nombre = (n: number) => afficherNombre(n, 'entier', false);
  return `Import : ${nombre(faites)} / ${nombre(total)} lignes…`;
}

export function libelleBoutonImport(n: number): string {
  return `Importer ${n} ligne${n > 1 ? 's' : ''}`;
}

export function messageAutreModule(reconnues: number, total: number): string {
  return `Ce fichier semble venir d’un autre module : ${reconnues} colonne(s) sur ${total} reconnue(s).`;
}

/** A cell's reason, or a row holding more cells than the header names columns. */
export type RaisonLigne = RaisonSignalement | 'cellules';

const RAISONS: Record<RaisonLigne, string> = {
  nombre: 'nombre illisible, 0 enregistré',
  negatif: 'nombre négatif',
  date: 'date inexistante ou hors format JJ/MM/AAAA',
  choix: 'valeur hors de la liste du champ',
  cellules:
    'cellules au-delà de la dernière colonne, ignorées : une virgule non entourée de guillemets décale les colonnes',
};

export interface ValeurSignalee {
  readonly ligne: number;
  readonly colonne: string;
  readonly texte: string;
  readonly raison: RaisonLigne;
}

export function texteSignalement(s: ValeurSignalee): string {
  return `ligne ${s.ligne}, « ${s.colonne} » : « ${s.texte} » (${RAISONS[s.raison]})`;
}

/** The first reported values and the count of the others, as one sentence. */
export function messageSignalements(signalees: readonly ValeurSignalee[]): string {
  if (signalees.length === 0) return '';
  const affichees = signalees.slice(0, SIGNALEMENTS_AFFICHES).map(texteSignalement).join(' ; ');
  const reste = signalees.length - SIGNALEMENTS_AFFICHES;
  return `${signalees.length} valeur(s) illisible(s) : ${affichees}${reste > 0 ? ` ; et ${reste} autre(s)` : ''}.`;
}

export interface BilanImport {
  readonly ecrites: number;
  readonly creees: number;
  readonly misesAJour: number;
  readonly ignorees: number;
  readonly inchangees: number;
  readonly refusees: number;
  readonly encodage: 'utf-8' | 'windows-1252';
  readonly signalees: readonly ValeurSignalee[];
}

/** The final message: the count written first, then what else the user must know. */
export function messageBilan(b: BilanImport): string {
  const phrases = [messageImport(b.ecrites)];
  if (b.misesAJour > 0) phrases.push(`${b.misesAJour} fiche(s) existante(s) mise(s) à jour.`);
  if (b.inchangees > 0) phrases.push(`${b.inchangees} ligne(s) identique(s) à la fiche existante.`);
  if (b.ignorees > 0) phrases.push(`${b.ignorees} ligne(s) ignorée(s) : référence déjà présente.`);
  if (b.refusees > 0) phrases.push(`${b.refusees} ligne(s) refusée(s).`);
  if (b.encodage === 'windows-1252') phrases.push(MESSAGE_WINDOWS_1252);
  const signalements = messageSignalements(b.signalees);
  if (signalements) phrases.push(signalements);
  return phrases.join(' ');
}
