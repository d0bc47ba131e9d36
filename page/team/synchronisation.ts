// The owner's half of LAN sharing: the switch, publication of the snapshot, and the 2-second pull of the
// collaborators' changes. One state per page, observed by the team screen, the header and the conflict dialog.
import { MODULES, moduleParTable } from '../definition';
import {
  ecrireEnregistrement,
  lireEnregistrements,
  supprimerEnregistrements,
} from '../engine/base/enregistrements';
import { generationChangements } from '../engine/base/changements';
import {
  CLE_CONFLITS,
  CLE_INVITATIONS_EQUIPE,
  ecrireMeta,
  lireComptesBruts,
  lireMeta,
  stockerComptes,
} from '../engine/base/equipe-stockee';
import { ajouterJournal } from '../engine/base/journal';
import {
  ecarterDuLot,
  lireEcartes,
  lireLot,
  noterEssai,
  retirerDuLot,
  stockerLot,
  type ChangementEcarte,
  type ElementLot,
} from '../engine/base/lot-tire';
import { contexteBase } from '../engine/base/base-dorven';
import { lireStructure } from '../engine/base/structure-stockee';
import { lireTombstones } from '../engine/base/tombstones';
import type { Enregistrement } from '../engine/types';
import {
  arreterServeurWifi,
  demarrerServeurWifi,
  etatServeurWifi,
  majSnapshotWifi,
  tirerMutationsWifi,
} from '../platform/commandes-hote';
import { hotePresent } from '../platform/hote';
import { lireMutationWifi, statutWifiParDefaut, type StatutWifi } from '../platform/statut-wifi';
import { lienInvitation, normaliserInvitations, type Invitation } from './invitations';
import { normaliserConflits, type Conflit } from './paquet-sync';
import { construireSnapshot } from './snapshot';
import { texteErreur } from '../platform/lecture-externe';

export const PERIODE_TIRAGE_MS = 2000;
/** A change whose write keeps failing is set aside after this many attempts instead of blocking the rest. */
export const ESSAIS_MAX = 3;

export const MESSAGE_SANS_HOTE =
  "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.";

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

let etat: EtatSynchro = {
  statut: statutWifiParDefaut(),
  invitations: [],
  invitationCourante: null,
  conflits: [],
  dialogueConflits: false,
  ecartes: [],
  changementsAppliques: 0,
};
const ecouteurs = new Set<() => void>();
let tirageEnCours = false;
let generationPubliee: number | null = null;
let minuteur: ReturnType<typeof setInterval> | null = null;

function changer(partiel: Partial<EtatSynchro>): void {
  etat = { ...etat, ...partiel };
  for (const e of ecouteurs) e();
}

export function ecouterSynchro(ecouteur: () => void): () => void {
  ecouteurs.add(ecouteur);
  return () => ecouteurs.delete(ecouteur);
}

export function etatSynchro(): EtatSynchro {
  return etat;
}

export function partageActif(): boolean {
  return etat.statut.actif && hotePresent();
}

function maintenant(): Date {
  return contexteBase().sources.maintenant();
}

/** Reads what the team screen needs and the host's status; starts the pull when the server already runs. */
export async function chargerSynchro(): Promise<void> {
  const [invitations, conflits, ecartes] = await Promise.all([
    lireMeta(CLE_INVITATIONS_EQUIPE).then(normaliserInvitations),
    lireMeta(CLE_CONFLITS).then(normaliserConflits),
    lireEcartes(),
  ]);
  const statut = hotePresent() ? await etatServeurWifi() : etat.statut;
  changer({ invitations, conflits, ecartes, statut, dialogueConflits: conflits.length > 0 });
  reglerMinuteur();
}

function reglerMinuteur(): void {
  if (partageActif() && minuteur === null) {
    minuteur = setInterval(() => void tirerEtAppliquerMutations(), PERIODE_TIRAGE_MS);
  } else if (!partageActif() && minuteur !== null) {
    clearInterval(minuteur);
    minuteur = null;
  }
}

/** Stops the timer and forgets the page state; for tests and page teardown. */
export function arreterSynchro(): void {
  if (minuteur !== null) clearInterval(minuteur);
  minuteur = null;
  generationPubliee = null;
  tirageEnCours = false;
  etat = {
    ...etat,
    statut: statutWifiParDefaut(),
    invitationCourante: null,
    conflits: [],
    ecartes: [],
    changementsAppliques: 0,
  };
}

export async function lireTablesPubliables(): Promise<Record<string, Enregistrement[]>> {
  const tables: Record<string, Enregistrement[]> = {};
  for (const m of MODULES) tables[m.table] = await lireEnregistrements(m.table);
  return tables;
}

export async function construireSnapshotStocke(): Promise<string> {
  const [structure, comptes, stockees, tables, tombstones] = await Promise.all([
    lireStructure(),
    lireComptesBruts(),
    lireMeta(CLE_INVITATIONS_EQUIPE),
    lireTablesPubliables(),
    lireTombstones(),
  ]);
  const invitations = stockees === undefined ? etat.invitations : normaliserInvitations(stockees);
  return construireSnapshot({ structure, comptes, invitations, tables, tombstones });
}

/**
 * Publishes when sharing is on and something changed since the last publication: rebuilding the whole
 * snapshot every two seconds on an idle device costs real CPU with thousands of records.
 */
export async function publierSnapshot(): Promise<void> {
  if (!partageActif()) return;
  const generation = generationChangements();
  if (generation === generationPubliee) return;
  await majSnapshotWifi(await construireSnapshotStocke());
  generationPubliee = generation;
}

export async function basculerPartageWifi(utilisateur: string): Promise<string> {
  if (!hotePresent()) return MESSAGE_SANS_HOTE;
  try {
    if (etat.statut.actif) {
      await arreterServeurWifi();
      changer({ statut: statutWifiParDefaut() });
      reglerMinuteur();
      generationPubliee = null;
      await ajouterJournal(utilisateur, 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete');
      return 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.';
    }
    const generation = generationChangements();
    const statut = await demarrerServeurWifi(await construireSnapshotStocke());
    generationPubliee = generation;
    const courante = etat.invitationCourante;
    changer({
      statut,
      invitationCourante:
        courante && statut.url_base !== ''
          ? { ...courante, lien_local: lienInvitation(statut.url_base, courante.code) }
          : courante,
    });
    reglerMinuteur();
    await ajouterJournal(utilisateur, 'DEMARRAGE_WIFI_LOCAL', statut.url_base, 'actif');
    return `Partage Wi-Fi local actif sur ${statut.url_base}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`;
  } catch (erreur) {
    return `Impossible de basculer le serveur Wi-Fi local : ${texteErreur(erreur)}`;
  }
}

type Issue = 'applique' | 'ecarte' | 'arret';

async function appliquerElement(element: ElementLot): Promise<Issue> {
  const mutation = lireMutationWifi(element.mutation);
  const le = maintenant().toISOString();
  if (!mutation) {
    await ecarterDuLot(element, 'Changement illisible.', le);
    return 'ecarte';
  }
  if (!moduleParTable(mutation.table)) {
    await ecarterDuLot(element, `Table inconnue : ${mutation.table}.`, le);
    return 'ecarte';
  }
  try {
    if (mutation.type === 'upsert') {
      await ecrireEnregistrement(mutation.table, { ...mutation.record }, mutation.utilisateur, false);
    } else {
      await supprimerEnregistrements(mutation.table, [mutation.id], mutation.utilisateur);
    }
  } catch (erreur) {
    if (element.essais + 1 >= ESSAIS_MAX) {
      await ecarterDuLot(element, `Écriture impossible : ${texteErreur(erreur)}`, le);
      return 'ecarte';
    }
    await noterEssai(element);
    return 'arret';
  }
  // Both writes are idempotent, so a page closed between the write and this removal applies it again harmlessly.
  await retirerDuLot(element.cle);
  return 'applique';
}

/** Applies the stored changes in order; false when one failed and the rest waits for the next pass. */
export async function appliquerLotStocke(): Promise<{
  complet: boolean;
  appliques: number;
  ecartes: number;
}> {
  let appliques = 0;
  let ecartes = 0;
  for (const element of await lireLot()) {
    const issue = await appliquerElement(element);
    if (issue === 'arret') return { complet: false, appliques, ecartes };
    if (issue === 'applique') appliques += 1;
    else ecartes += 1;
  }
  return { complet: true, appliques, ecartes };
}

function comptesValides(brut: readonly unknown[]): Record<string, unknown>[] {
  return brut.filter(
    (c): c is Record<string, unknown> =>
      typeof c === 'object' &&
      c !== null &&
      typeof (c as Record<string, unknown>).id === 'string' &&
      typeof (c as Record<string, unknown>).identifiant === 'string',
  );
}

/**
 * One pull. What is left of an earlier batch is applied before the host is asked for more; a new batch is
 * stored whole before any of it is applied, so a page closed or failing mid-apply loses nothing.
 */
export async function tirerEtAppliquerMutations(): Promise<void> {
  if (!partageActif() || tirageEnCours) return;
  tirageEnCours = true;
  try {
    const reste = await appliquerLotStocke();
    if (!reste.complet) return;
    const tire = await tirerMutationsWifi();
    await stockerLot(tire.mutations);
    const lot = await appliquerLotStocke();
    if (reste.ecartes + lot.ecartes > 0) changer({ ecartes: await lireEcartes() });
    if (reste.appliques + lot.appliques > 0) {
      changer({ changementsAppliques: etat.changementsAppliques + reste.appliques + lot.appliques });
    }
    const comptes = comptesValides(tire.comptes_maj ?? []);
    if (comptes.length > 0) await stockerComptes(comptes);
    if (tire.invitations_maj !== null) {
      const invitations = normaliserInvitations(tire.invitations_maj);
      await ecrireMeta(CLE_INVITATIONS_EQUIPE, invitations, true);
      changer({ invitations });
    }
    // An idle pull changes nothing: observers are only told when the status really moved.
    const { statut } = etat;
    if (
      statut.revision !== tire.revision ||
      JSON.stringify(statut.sessions) !== JSON.stringify(tire.sessions)
    ) {
      changer({ statut: { ...statut, sessions: tire.sessions, revision: tire.revision } });
    }
    // A snapshot published while pulled changes wait unapplied would hide them from every collaborator.
    if (lot.complet) await publierSnapshot();
  } catch {
    // A failed pass is retried by the next tick; nothing pulled is lost, it stays stored.
  } finally {
    tirageEnCours = false;
  }
}

export function definirInvitations(invitations: readonly Invitation[], courante?: Invitation): void {
  changer({ invitations: [...invitations], ...(courante ? { invitationCourante: courante } : {}) });
}

export function definirSessions(sessions: readonly unknown[]): void {
  changer({ statut: { ...etat.statut, sessions: [...sessions] } });
}

export async function ajouterConflits(nouveaux: readonly Conflit[]): Promise<void> {
  if (nouveaux.length === 0) return;
  const conflits = [...etat.conflits, ...nouveaux];
  await ecrireMeta(CLE_CONFLITS, conflits, false);
  changer({ conflits, dialogueConflits: true });
}

/** "Reporter": the dialog closes and every conflict stays pending, stored. */
export function reporterConflits(): void {
  changer({ dialogueConflits: false });
}

export function ouvrirConflits(): void {
  if (etat.conflits.length > 0) changer({ dialogueConflits: true });
}

export async function retirerPremierConflit(): Promise<void> {
  const conflits = etat.conflits.slice(1);
  await ecrireMeta(CLE_CONFLITS, conflits, false);
  changer({ conflits, dialogueConflits: etat.dialogueConflits && conflits.length > 0 });
}
