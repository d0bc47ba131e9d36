// The collaborator session's state, its fixed values and texts, and what its parts (the sender and the flush of
// the queue, the conflict choice) may do with it. One place, so the parts depend on it and never on the session.
import type { Structure } from '../../engine/structure';
import type { Enregistrement } from '../../engine/types';
import type { Conflit } from '../paquet-sync';
import type { ClientLan, CompteCollaborateur } from './client-lan';
import type { OperationFile, TablesRecues } from './file-hors-ligne';
import type { InfoServeur } from './mode';

/** Session storage: the token does not outlive the tab. */
export const CLE_JETON = 'dorven-wifi-secondary-token';
/** Local storage, like the queue: a conflict left for later survives closing the browser. */
export const CLE_CONFLITS_WIFI = 'dorven-wifi-conflits';
/** Local storage too: a queued change refused while nobody looked is still there at the next visit. */
export const CLE_REFUS_WIFI = 'dorven-wifi-refusees';
/** The queue's flush or a fresh read; also what keeps the server's session alive while the page is open. */
export const PERIODE_SYNCHRO_MS = 4000;
/** How often the inactivity is checked: a sign-out comes at most this late. */
export const PERIODE_INACTIVITE_MS = 15_000;
/** Five minutes without a key or pointer press, as the server's own session expiry. */
export const DELAI_INACTIVITE_MS = 300_000;

export const MESSAGES_SESSION = {
  revoquee: 'Votre session a été révoquée ou a expiré.',
  inactive: "Session Wi-Fi expirée après 5 minutes d'inactivité.",
  masquee: "Session Wi-Fi fermée après 5 minutes d'inactivité.",
  deconnecte: "Vous avez été déconnecté de l'équipe.",
  nonActive: 'Session Wi-Fi non active.',
  horsLigne: 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.',
  conflit: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.',
  revoqueeEnvoi: 'Session révoquée ou expirée par le Propriétaire.',
  revoqueeFile: 'Session révoquée ou expirée.',
  localGardeHorsLigne:
    'Hors ligne : votre version locale est gardée en attente et sera renvoyée au retour du Wi-Fi.',
} as const;

export function messageLocalRefuse(erreur: string): string {
  return `Version locale refusée par l'appareil maître (${erreur}) : elle est gardée en attente et sera renvoyée.`;
}

/** A queued change the owner's device refused for good, taken out of the queue and kept until seen. */
export interface ChangementRefuse {
  readonly operation: OperationFile;
  /** Module and record, as read when it was refused: the received tables may no longer hold it. */
  readonly libelle: string;
  /** The owner's device's reason. */
  readonly motif: string;
}

export function messageRefus(refus: readonly ChangementRefuse[]): string {
  const n = refus.length;
  const debut =
    n > 1
      ? `${n} modifications en attente refusées par l'appareil maître et retirées de la file`
      : `${n} modification en attente refusée par l'appareil maître et retirée de la file`;
  return `${debut} : ${refus.map((r) => `${r.libelle} (${r.motif})`).join(' ; ')}.`;
}

export function messageConflitResolu(id: string, choix: 'local' | 'distant'): string {
  const fin = choix === 'local' ? 'version locale conservée' : 'version distante appliquée';
  return `Conflit résolu sur ${id.slice(0, 10)} (${fin}).`;
}

export interface EtatCollaborateur {
  readonly info: InfoServeur | null;
  readonly jeton: string | null;
  readonly compte: CompteCollaborateur | null;
  readonly structure: Structure;
  readonly recues: TablesRecues;
  /** The received tables with the queue laid over them: what the screens show. */
  readonly tables: Readonly<Record<string, readonly Enregistrement[]>>;
  readonly enLigne: boolean;
  readonly file: readonly OperationFile[];
  readonly conflits: readonly Conflit[];
  /** False after "Reporter": the conflicts stay pending and the banner reopens them. */
  readonly dialogueConflits: boolean;
  /** Shown under the banner with their content until the user closes them. */
  readonly refusees: readonly ChangementRefuse[];
  /** The sign-in screen's message (the reason of the last sign-out). */
  readonly message: string;
  /** The outcome of the last conflict choice, shown under the banner. */
  readonly messageSynchro: string;
}

export interface DependancesSession {
  readonly client: ClientLan;
  readonly local: Storage;
  readonly session: Storage;
  readonly maintenant: () => number;
  readonly nouvelUuid: () => string;
  /** The module tables the screens show. */
  readonly tables: readonly string[];
}

/** What the session's parts use of it: its state, the changes that keep state and storage together, its server. */
export interface AccesSession {
  readonly dependances: DependancesSession;
  etat(): EtatCollaborateur;
  changer(partiel: Partial<EtatCollaborateur>): void;
  /** A new queue, stored, with the shown tables laid over again. */
  changerFile(file: readonly OperationFile[]): void;
  /**
   * The queue without what a flush sent: the owner's device holds the accepted changes, so they stay shown
   * until the next snapshot brings them; the tables of the others are laid over again without them.
   */
  retirerEnvoyees(acceptees: readonly OperationFile[], ecartees: readonly OperationFile[]): void;
  /** One more operation at the end of the queue (one with the same `op_uuid` is replaced). */
  mettreEnFile(operation: OperationFile): void;
  /** False when the conflicts could not be stored: their changes must then stay queued. */
  ajouterConflits(nouveaux: readonly Conflit[]): boolean;
  /** A conflict settled, wherever it is kept (its session may have ended meanwhile). */
  retirerConflit(conflit: Conflit): void;
  /** More refused changes after the ones not yet closed, stored. */
  /** False when the refusals could not be stored: their changes must then stay queued. */
  ajouterRefus(nouveaux: readonly ChangementRefuse[]): boolean;
  /** The conflicts left, stored; the dialog stays open only if asked and some remain. */
  changerConflits(conflits: readonly Conflit[], dialogue: boolean): void;
  oublierSession(message: string): void;
  rafraichirSnapshot(): Promise<void>;
}

export function lireStockage(stockage: Storage, cle: string): string | null {
  try {
    return stockage.getItem(cle);
  } catch {
    return null;
  }
}

/** False when the browser refused the write (storage full, or denied). */
export function ecrireStockage(stockage: Storage, cle: string, valeur: string | null): boolean {
  try {
    if (valeur === null) stockage.removeItem(cle);
    else stockage.setItem(cle, valeur);
    return true;
  } catch {
    // The state in memory stays right while the page is open; callers that must not lose anything check.
    return false;
  }
}

/** Now, as the queued operations and the records stamp it. */
export function instant(d: DependancesSession): string {
  return new Date(d.maintenant()).toISOString();
}
