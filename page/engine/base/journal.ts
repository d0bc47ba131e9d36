// Appending to and checking the audit journal.
import { Dexie } from 'dexie';
import { base, contexteBase } from './base-dorven';
import {
  empreinteSha256,
  empreinteSha256Immediate,
  HASH_INITIAL,
  horodatageSuivant,
  texteChaine,
  verifierChaine,
  type ResultatVerification,
} from '../chaine-journal';
import { enFile } from './file-ecriture';
import type { EntreeJournal } from '../types';

export interface NouvelleEntree {
  readonly utilisateur: string;
  readonly action: string;
  readonly cible: string;
  readonly details: string;
}

/**
 * Appends one entry. Must run inside a read-write transaction that covers `journal`, and inside the write
 * queue, so that the last entry read here is still the last one when the new entry is added.
 */
export async function ajouterDansTransaction(entree: NouvelleEntree): Promise<EntreeJournal> {
  const { db, sources } = contexteBase();
  const derniere = await db.journal.orderBy('horodatage').last();
  const partielle = {
    id: sources.nouvelUuid(),
    horodatage: horodatageSuivant(derniere?.horodatage, sources.maintenant()),
    utilisateur: entree.utilisateur,
    action: entree.action,
    cible: entree.cible,
    details: entree.details,
    hash_precedent: derniere?.hash_courant ?? HASH_INITIAL,
  };
  // The digest is not a database request: waitFor keeps the transaction alive while it is computed.
  const hash_courant = await Dexie.waitFor(empreinteSha256(texteChaine(partielle)));
  const complete: EntreeJournal = { ...partielle, hash_courant };
  await db.journal.add(complete);
  return complete;
}

/**
 * Appends entries in the given order, each chained to the one before, with the same rules as
 * `ajouterDansTransaction` (same transaction and queue requirements). The digests are computed synchronously,
 * so the transaction never waits on anything but its own requests.
 */
export async function ajouterLotDansTransaction(
  entrees: readonly NouvelleEntree[],
): Promise<EntreeJournal[]> {
  if (entrees.length === 0) return [];
  const { db, sources } = contexteBase();
  const derniere = await db.journal.orderBy('horodatage').last();
  const instant = sources.maintenant();
  let horodatage = derniere?.horodatage;
  let precedent = derniere?.hash_courant ?? HASH_INITIAL;
  const completes = entrees.map((entree): EntreeJournal => {
    horodatage = horodatageSuivant(horodatage, instant);
    const partielle = {
      id: sources.nouvelUuid(),
      horodatage,
      utilisateur: entree.utilisateur,
      action: entree.action,
      cible: entree.cible,
      details: entree.details,
      hash_precedent: precedent,
    };
    precedent = empreinteSha256Immediate(texteChaine(partielle));
    return { ...partielle, hash_courant: precedent };
  });
  await db.journal.bulkAdd(completes);
  return completes;
}

export function ajouterJournal(
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): Promise<EntreeJournal> {
  return enFile(() =>
    base().transaction('rw', base().journal, () =>
      ajouterDansTransaction({ utilisateur, action, cible, details }),
    ),
  );
}

/** All entries in journal order: ascending time, then ascending id. */
export function lireJournal(): Promise<EntreeJournal[]> {
  return base().journal.orderBy('horodatage').toArray();
}

export async function verifierJournal(): Promise<ResultatVerification> {
  return verifierChaine(await lireJournal());
}
