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
export const MESSAGE_PHRASES_DIFFERENTES = 'Les deux phrases secrètes ne correspondent pas.';
export const AVERTISSEMENT_PHRASE_OUBLIEE =
  'Sans cette phrase secrète, la sauvegarde ne pourra jamais être lue : personne ne peut la retrouver pour vous.';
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

/** The export asks for the phrase twice: a typing slip would otherwise lock the student out of the file. */
export function validerPhrasesExport(phrase: string, confirmation: string): Verdict {
  const verdict = validerPhraseSecrete(phrase);
  if (!verdict.ok) return verdict;
  return phrase === confirmation ? verdict : { ok: false, message: MESSAGE_PHRASES_DIFFERENTES };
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

export interface ModuleApercu {
  readonly nom: string;
  /** Records the file holds for the module, or null when the file leaves the module out (it is kept). */
  readonly dansFichier: number | null;
  readonly actuellement: number;
}

export interface ApercuSauvegarde {
  /** When the file was made, "JJ/MM/AAAA à HH:MM" in local time, or "date inconnue". */
  readonly exporteLe: string;
  readonly modules: readonly ModuleApercu[];
  readonly remplaceIdentite: boolean;
}

function deuxChiffres(n: number): string {
  return String(n).padStart(2, '0');
}

function dateExport(valeur: unknown): string {
  const date = typeof valeur === 'string' ? new Date(valeur) : null;
  if (!date || Number.isNaN(date.getTime())) return 'date inconnue';
  return (
    `${deuxChiffres(date.getDate())}/${deuxChiffres(date.getMonth() + 1)}/${date.getFullYear()} à ` +
    `${deuxChiffres(date.getHours())}:${deuxChiffres(date.getMinutes())}`
  );
}

/** What a decrypted backup holds against what the device holds now, module by module. */
export function apercuSauvegarde(
  payload: Readonly<Record<string, unknown>>,
  actuels: Readonly<Record<string, number>>,
): ApercuSauvegarde {
  const structure = payload['structure'];
  return {
    exporteLe: dateExport(payload['exporte_le']),
    modules: MODULES.map((module) => {
      const lignes = payload[module.table];
      return {
        nom: module.nom,
        dansFichier: Array.isArray(lignes) ? lignes.length : null,
        actuellement: actuels[module.table] ?? 0,
      };
    }),
    remplaceIdentite: typeof structure === 'object' && structure !== null && !Array.isArray(structure),
  };
}

export type OuvertureSauvegarde =
  { ok: true; payload: Record<string, unknown>; apercu: ApercuSauvegarde } | { ok: false; message: string };

/** Decrypts a backup and describes it; nothing is replaced until `appliquerSauvegarde`. */
export async function ouvrirSauvegarde(texteFichier: string, phrase: string): Promise<OuvertureSauvegarde> {
  const verdict = validerPhraseSecrete(phrase);
  if (!verdict.ok) return { ok: false, message: verdict.message };
  try {
    const payload = await dechiffrerSauvegarde(lireFichierSauvegarde(texteFichier), phrase);
    if (typeof payload !== 'object' || payload === null || Array.isArray(payload)) {
      return { ok: false, message: MESSAGE_ECHEC_RESTAURATION };
    }
    const charge = payload as Record<string, unknown>;
    const { db } = contexteBase();
    const actuels: Record<string, number> = {};
    for (const module of MODULES) actuels[module.table] = await db.tableModule(module.table).count();
    return { ok: true, payload: charge, apercu: apercuSauvegarde(charge, actuels) };
  } catch {
    return { ok: false, message: MESSAGE_ECHEC_RESTAURATION };
  }
}

/**
 * Replaces the tables with a decrypted backup's. A storage write refused gives the restore's failure message
 * and, the replacement being one transaction, leaves every table as it was.
 */
export async function appliquerSauvegarde(
  payload: Readonly<Record<string, unknown>>,
  utilisateur: string | null | undefined,
): Promise<ResultatRestaurationSauvegarde> {
  try {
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
  const ouverture = await ouvrirSauvegarde(texteFichier, phrase);
  return ouverture.ok ? appliquerSauvegarde(ouverture.payload, utilisateur) : ouverture;
}
