// The thin shell between the lock logic and storage: reading the accounts, deciding the start screen, checking
// a PIN, and mirroring the session state into the session marker.
import { base } from '../engine/base/base-dorven';
import { CLE_STRUCTURE, normaliserStructure, type Structure } from '../engine/structure';
import { normaliserComptes, type Compte } from './comptes';
import { verifierDeverrouillage, type ResultatDeverrouillage } from './deverrouillage';
import { ecrireMarqueurSession, lireMarqueurSession } from './marqueur-session';
import { deciderDemarrage, marqueurPourEtat, type DecisionDemarrage, type EtatSession } from './verrouillage';

/** All accounts in the order read, normalised. */
export async function lireComptes(): Promise<Compte[]> {
  return normaliserComptes(await base().comptes.toArray());
}

/** What the first screen needs, read in one transaction so both come from the same state of the database. */
export interface LectureDepart {
  readonly comptes: readonly Compte[];
  readonly structure: Structure;
  readonly decision: DecisionDemarrage;
}

export async function lireDepartLocal(): Promise<LectureDepart> {
  const db = base();
  const [lignes, ligneStructure] = await db.transaction('r', [db.comptes, db.parametres], () =>
    Promise.all([db.comptes.toArray(), db.parametres.get(CLE_STRUCTURE)]),
  );
  const comptes = normaliserComptes(lignes);
  return {
    comptes,
    structure: normaliserStructure(ligneStructure?.valeur),
    decision: deciderDemarrage(comptes, lireMarqueurSession()),
  };
}

/** Checks the PIN against the accounts as stored now; on success the session marker names the account. */
export async function deverrouillerAvecPin(
  identifiant: string,
  pin: string,
): Promise<ResultatDeverrouillage> {
  const resultat = await verifierDeverrouillage(await lireComptes(), identifiant, pin);
  if (resultat.ok) ecrireMarqueurSession(resultat.compte.id);
  return resultat;
}

/** Called after every session transition: locked pages carry no marker. */
export function synchroniserMarqueurSession(etat: EtatSession): void {
  ecrireMarqueurSession(marqueurPourEtat(etat));
}
