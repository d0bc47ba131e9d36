// Appending to and checking the audit journal.
import { Dexie } from 'dexie';
import { base, contexteBase } from './base-dorven';
import {
  empreinteSha256,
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
