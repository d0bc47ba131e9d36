// Export and restore of the encrypted backup: the dialog's checks, the payload, and the two operations the
// dialog calls. Each returns the message the screen shows verbatim.
import { APPLICATION, MODULES } from '../definition';
import { contexteBase } from '../engine/base/base-dorven';
import { restaurerTables } from '../engine/base/restauration';
import { texteVersBase64 } from '../documents/base64';
import { enregistrerFichier } from '../documents/enregistrer-fichier';
import { aleatoireCrypto, ITERATIONS_SECRET, type SourceAleatoire } from './hachage-secret';
import type { Verdict } from './regles-secrets';
import {
  chiffrerSauvegarde,
  dechiffrerSauvegarde,
  lireFichierSauvegarde,
  serialiserFichierSauvegarde,
} from './sauvegarde-chiffrement';

export const LONGUEUR_MIN_PHRASE = 6;
export const MESSAGE_PHRASE_COURTE = 'La phrase secrète doit contenir au moins 6 caractères.';
export const MESSAGE_ECHEC_EXPORT = 'Échec de la sauvegarde.';
export const MESSAGE_ECHEC_RESTAURATION = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
export const TYPE_MIME_SAUVEGARDE = 'application/json';

export type ModeSauvegarde = 'export' | 'import';

export const SOUS_TITRE_DIALOGUE_SAUVEGARDE =
  'Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.';

export function textesDialogueSauvegarde(mode: ModeSauvegarde): { titre: string; bouton: string } {
  return mode === 'export'
    ? { titre: 'Exporter une sauvegarde chiffrée', bouton: 'Chiffrer et enregistrer' }
    : { titre: 'Restaurer une sauvegarde chiffrée', bouton: 'Déchiffrer et restaurer' };
}

/** The pass phrase is used as typed; its length is the page's text length (UTF-16 code units). */
export function validerPhraseSecrete(phrase: string): Verdict {
  return phrase.length >= LONGUEUR_MIN_PHRASE
    ? { ok: true, message: '' }
    : { ok: false, message: MESSAGE_PHRASE_COURTE };
}

export function nomFichierSauvegarde(maintenantMs: number): string {
  return `${APPLICATION.prefixeCourt.toLowerCase()}-sauvegarde-${maintenantMs}.dorven.json`;
}

/** The plain content: identity first, then every module table in module order, records exactly as stored. */
export function construirePayloadSauvegarde(
  structure: Readonly<Record<string, unknown>>,
  tables: Readonly<Record<string, readonly unknown[]>>,
  exporteLe: string,
): Record<string, unknown> {
  const payload: Record<string, unknown> = {
    application: APPLICATION.identifiantPaquet,
    exporte_le: exporteLe,
    structure,
  };
  for (const module of MODULES) payload[module.table] = tables[module.table] ?? [];
  return payload;
}

export interface ResultatExportSauvegarde {
  ok: boolean;
  message: string;
  /** False while the dialog must stay open with the message; true once the save was attempted. */
  fermerDialogue: boolean;
}

export interface OptionsChiffrement {
  aleatoire?: SourceAleatoire;
  iterations?: number;
}

export async function exporterSauvegarde(
  phrase: string,
  structure: Readonly<Record<string, unknown>>,
  options: OptionsChiffrement = {},
): Promise<ResultatExportSauvegarde> {
  const verdict = validerPhraseSecrete(phrase);
  if (!verdict.ok) return { ok: false, message: verdict.message, fermerDialogue: false };
  let nomFichier: string;
  let contenuBase64: string;
  try {
    const { db, sources } = contexteBase();
    const maintenant = sources.maintenant();
    // A backup is the last resort: it reads the database itself, never the in-memory copy of the tables.
    const tables: Record<string, unknown[]> = {};
    for (const module of MODULES) tables[module.table] = await db.tableModule(module.table).toArray();
    const payload = construirePayloadSauvegarde(structure, tables, maintenant.toISOString());
    const fichier = await chiffrerSauvegarde(
      payload,
      phrase,
      options.aleatoire ?? aleatoireCrypto,
      options.iterations ?? ITERATIONS_SECRET,
    );
    nomFichier = nomFichierSauvegarde(maintenant.getTime());
    contenuBase64 = texteVersBase64(serialiserFichierSauvegarde(fichier));
  } catch (erreur) {
    const message = erreur instanceof Error && erreur.message ? erreur.message : MESSAGE_ECHEC_EXPORT;
    return { ok: false, message, fermerDialogue: false };
  }
  const enregistrement = await enregistrerFichier(nomFichier, TYPE_MIME_SAUVEGARDE, contenuBase64, false);
  return {
    ok: enregistrement.ok,
    message: enregistrement.ok
      ? `Sauvegarde chiffrée AES-256-GCM créée. ${enregistrement.message}`
      : enregistrement.message,
    fermerDialogue: true,
  };
}

export type ResultatRestaurationSauvegarde =
  | {
      ok: true;
      message: string;
      tablesRestaurees: number;
      lignesRestaurees: number;
      /** The restored identity as stored, to be laid over the defaults by the shell; absent when none. */
      structure: Record<string, unknown> | undefined;
    }
  | { ok: false; message: string };

/**
 * Decrypts and restores in one go. Every failure (not JSON, not a backup, wrong pass phrase, a damaged byte,
 * a payload that is not an object, a storage write refused) gives the same message and, the replacement being
 * one transaction, leaves every table as it was.
 */
export async function restaurerSauvegarde(
  texteFichier: string,
  phrase: string,
  utilisateur: string | null | undefined,
): Promise<ResultatRestaurationSauvegarde> {
  const verdict = validerPhraseSecrete(phrase);
  if (!verdict.ok) return { ok: false, message: verdict.message };
  try {
    const payload = await dechiffrerSauvegarde(lireFichierSauvegarde(texteFichier), phrase);
    if (typeof payload !== 'object' || payload === null || Array.isArray(payload)) {
      return { ok: false, message: MESSAGE_ECHEC_RESTAURATION };
    }
    const resultat = await restaurerTables(payload, utilisateur || 'proprietaire');
    return {
      ok: true,
      message: `Sauvegarde restaurée : ${resultat.tablesRestaurees} module(s), ${resultat.lignesRestaurees} fiche(s).`,
      tablesRestaurees: resultat.tablesRestaurees,
      lignesRestaurees: resultat.lignesRestaurees,
      structure: resultat.structure,
    };
  } catch {
    return { ok: false, message: MESSAGE_ECHEC_RESTAURATION };
  }
}
