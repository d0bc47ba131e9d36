// What the owner's sync is given and what it shows: the host's LAN server commands, the database operations,
// the clock and the timer, and the state the team screen, the header and the conflict dialog observe.
import type { ChangementEcarte, ElementLot } from '../engine/base/lot-tire';
import type { MutationsTirees, MutationWifi, StatutWifi } from '../platform/statut-wifi';
import type { Invitation } from './invitations';
import type { Conflit } from './paquet-sync';

export interface EtatSynchro {
  readonly statut: StatutWifi;
  readonly invitations: readonly Invitation[];
  /** The last invitation made while the page stays open. */
  readonly invitationCourante: Invitation | null;
  readonly conflits: readonly Conflit[];
  /** False once the user chose "Reporter": the conflicts stay pending until reopened. */
  readonly dialogueConflits: boolean;
  readonly ecartes: readonly ChangementEcarte[];
  /** Grows each time pulled changes were written, so open screens recount. */
  readonly changementsAppliques: number;
}

/** The LAN server commands of the host. `revisionRecue` is left out when there is nothing to acknowledge. */
export interface HoteSynchro {
  present(): boolean;
  demarrer(snapshotJson: string): Promise<StatutWifi>;
  arreter(): Promise<unknown>;
  etat(): Promise<StatutWifi>;
  /** `revisionRecue`: the last pulled batch the published data contains, which the host stops replaying. */
  majSnapshot(snapshotJson: string, revisionRecue: number | undefined): Promise<unknown>;
  /** `revisionRecue`: the last pulled batch stored whole, which the host drops before answering. */
  tirer(revisionRecue: number | undefined): Promise<MutationsTirees>;
}

/** The database operations of the owner's sync (base-synchro.ts over the page database). */
export interface BaseSynchro {
  /** The stored invitation list, or undefined when none was ever stored. */
  lireInvitations(): Promise<unknown>;
  ecrireInvitations(invitations: readonly Invitation[], publiees: boolean): Promise<void>;
  lireConflits(): Promise<unknown>;
  ecrireConflits(conflits: readonly Conflit[]): Promise<void>;
  lireEcartes(): Promise<ChangementEcarte[]>;
  lireComptes(): Promise<Record<string, unknown>[]>;
  stockerComptes(comptes: readonly Record<string, unknown>[]): Promise<void>;
  /** `invitations`: the list in memory, published when none is stored. */
  construireSnapshot(invitations: readonly Invitation[]): Promise<string>;
  journal(utilisateur: string, action: string, cible: string, details: string): Promise<unknown>;
  /** Writes one pulled change through the ordinary record operations. */
  appliquer(mutation: MutationWifi): Promise<void>;
  stockerLot(mutations: readonly unknown[], revision: number): Promise<number>;
  lireLot(): Promise<ElementLot[]>;
  marquerTraite(element: ElementLot): Promise<void>;
  noterEssai(element: ElementLot): Promise<void>;
  ecarter(element: ElementLot, raison: string, le: string): Promise<void>;
  elaguerLot(revision: number): Promise<number>;
  /** Grows with every change to what is published (records, markers, accounts, invitations, identity). */
  generation(): number;
}

export interface DependancesSynchro {
  readonly hote: HoteSynchro;
  readonly base: BaseSynchro;
  readonly maintenant: () => Date;
  /** Runs `action` every `periodeMs` milliseconds until the returned function is called. */
  readonly repeter: (action: () => void, periodeMs: number) => () => void;
}
