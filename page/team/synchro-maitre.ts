// The owner's half of LAN sharing: the switch, publication of the snapshot, and the 2-second pull of the
// collaborators' changes. The host bridge, the database operations, the clock and the timer are passed in, so
// every rule here runs in tests as is; the page makes one instance (synchronisation.ts).
import { comptesAStocker } from './comptes-tires';
import { moduleParTable } from '../definition';
import type { ElementLot } from '../engine/base/lot-tire';
import { texteErreur } from '../platform/lecture-externe';
import { lireMutationWifi, statutWifiParDefaut, type MutationsTirees } from '../platform/statut-wifi';
import type { DependancesSynchro, EtatSynchro } from './dependances-synchro';
import { lienInvitation, normaliserInvitations, type Invitation } from './invitations';
import { normaliserConflits, type Conflit } from './paquet-sync';

export type { BaseSynchro, DependancesSynchro, EtatSynchro, HoteSynchro } from './dependances-synchro';

export const PERIODE_TIRAGE_MS = 2000;
/** A change whose write keeps failing is set aside after this many attempts instead of blocking the rest. */
export const ESSAIS_MAX = 3;

export const MESSAGE_SANS_HOTE =
  "Le serveur Wi-Fi local intégré s'exécute nativement sur l'application Windows (.exe) et Android (.apk). En aperçu navigateur, utilisez les paquets de synchronisation (.json) ou lancez l'application installée.";

interface BilanLot {
  readonly complet: boolean;
  readonly appliques: number;
  readonly ecartes: number;
}

type Issue = 'applique' | 'ecarte' | 'arret';

function comptesValides(brut: readonly unknown[]): Record<string, unknown>[] {
  return brut.filter(
    (c): c is Record<string, unknown> =>
      typeof c === 'object' &&
      c !== null &&
      typeof (c as Record<string, unknown>).id === 'string' &&
      typeof (c as Record<string, unknown>).identifiant === 'string',
  );
}

export class SynchroMaitre {
  private etat: EtatSynchro = {
    statut: statutWifiParDefaut(),
    invitations: [],
    invitationCourante: null,
    conflits: [],
    dialogueConflits: false,
    ecartes: [],
    changementsAppliques: 0,
  };
  private readonly ecouteurs = new Set<() => void>();
  private tirageEnCours = false;
  private generationPubliee: number | null = null;
  private arreterMinuteur: (() => void) | null = null;
  /** The revision of the last pull answer stored whole: acknowledged by the next pull. */
  private revisionStockee: number | undefined;
  /** The revision of the last batch the local data contains completely: acknowledged by a publication. */
  private revisionAppliquee: number | undefined;
  /** Whether stored changes wait to be applied; unknown until the stored batch was read once. */
  private lotEnAttente: boolean | undefined;
  /** Whether handled changes are kept for the host's acknowledgement; unknown until read once. */
  private traitesGardes: boolean | undefined;

  constructor(private readonly d: DependancesSynchro) {}

  ecouter = (ecouteur: () => void): (() => void) => {
    this.ecouteurs.add(ecouteur);
    return () => this.ecouteurs.delete(ecouteur);
  };

  lireEtat = (): EtatSynchro => this.etat;

  private changer(partiel: Partial<EtatSynchro>): void {
    this.etat = { ...this.etat, ...partiel };
    for (const e of this.ecouteurs) e();
  }

  partageActif = (): boolean => this.etat.statut.actif && this.d.hote.present();

  /** Reads what the team screen needs and the host's status; starts the pull when the server already runs. */
  charger = async (): Promise<void> => {
    const [invitations, conflits, ecartes] = await Promise.all([
      this.d.base.lireInvitations().then(normaliserInvitations),
      this.d.base.lireConflits().then(normaliserConflits),
      this.d.base.lireEcartes(),
    ]);
    const statut = this.d.hote.present() ? await this.d.hote.etat() : this.etat.statut;
    this.changer({ invitations, conflits, ecartes, statut, dialogueConflits: conflits.length > 0 });
    this.reglerMinuteur();
  };

  private reglerMinuteur(): void {
    if (this.partageActif() && this.arreterMinuteur === null) {
      this.arreterMinuteur = this.d.repeter(() => void this.tirerEtAppliquer(), PERIODE_TIRAGE_MS);
    } else if (!this.partageActif() && this.arreterMinuteur !== null) {
      this.arreterMinuteur();
      this.arreterMinuteur = null;
    }
  }

  /** Stops the timer; for page teardown. */
  arreter = (): void => {
    this.arreterMinuteur?.();
    this.arreterMinuteur = null;
  };

  /** A new server run hands out whatever it still holds: nothing of an earlier run is acknowledged to it. */
  private oublierRevisions(): void {
    this.revisionStockee = undefined;
    this.revisionAppliquee = undefined;
    this.generationPubliee = null;
  }

  /**
   * Publishes when sharing is on and something changed since the last publication: rebuilding the whole
   * snapshot every two seconds on an idle device costs real CPU with thousands of records.
   */
  publier = async (): Promise<void> => {
    if (!this.partageActif()) return;
    const generation = this.d.base.generation();
    if (generation === this.generationPubliee) return;
    // Only batches applied before the snapshot is read are in it: the host stops replaying those alone.
    const revision = this.revisionAppliquee;
    const snapshot = await this.d.base.construireSnapshot(this.etat.invitations);
    // Data written while it was read (a pulled batch applied meanwhile, whose changes the host may already have
    // dropped) may be missing from it: published after a newer one it would hide them from every collaborator.
    // The next pass publishes afresh.
    if (this.d.base.generation() !== generation) return;
    await this.d.hote.majSnapshot(snapshot, revision);
    this.generationPubliee = generation;
  };

  basculerPartage = async (utilisateur: string): Promise<string> => {
    if (!this.d.hote.present()) return MESSAGE_SANS_HOTE;
    try {
      if (this.etat.statut.actif) {
        await this.d.hote.arreter();
        this.changer({ statut: statutWifiParDefaut() });
        this.reglerMinuteur();
        this.oublierRevisions();
        await this.d.base.journal(utilisateur, 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete');
        return 'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.';
      }
      const generation = this.d.base.generation();
      const statut = await this.d.hote.demarrer(await this.d.base.construireSnapshot(this.etat.invitations));
      this.oublierRevisions();
      this.generationPubliee = generation;
      const courante = this.etat.invitationCourante;
      this.changer({
        statut,
        invitationCourante:
          courante && statut.url_base !== ''
            ? { ...courante, lien_local: lienInvitation(statut.url_base, courante.code) }
            : courante,
      });
      this.reglerMinuteur();
      await this.d.base.journal(utilisateur, 'DEMARRAGE_WIFI_LOCAL', statut.url_base, 'actif');
      return `Partage Wi-Fi local actif sur ${statut.url_base}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`;
    } catch (erreur) {
      return `Impossible de basculer le serveur Wi-Fi local : ${texteErreur(erreur)}`;
    }
  };

  private async appliquerElement(element: ElementLot): Promise<Issue> {
    const mutation = lireMutationWifi(element.mutation);
    const le = this.d.maintenant().toISOString();
    if (!mutation) {
      await this.d.base.ecarter(element, 'Changement illisible.', le);
      return 'ecarte';
    }
    if (!moduleParTable(mutation.table)) {
      await this.d.base.ecarter(element, `Table inconnue : ${mutation.table}.`, le);
      return 'ecarte';
    }
    try {
      await this.d.base.appliquer(mutation);
    } catch (erreur) {
      if (element.essais + 1 >= ESSAIS_MAX) {
        await this.d.base.ecarter(element, `Écriture impossible : ${texteErreur(erreur)}`, le);
        return 'ecarte';
      }
      await this.d.base.noterEssai(element);
      return 'arret';
    }
    // An upsert is idempotent on its `op_uuid`, so a page closed before this mark writes nothing twice.
    await this.d.base.marquerTraite(element);
    return 'applique';
  }

  /** Applies the stored changes in order; not complete when one failed and the rest waits for the next pass. */
  private async appliquerLot(): Promise<BilanLot> {
    let appliques = 0;
    let ecartes = 0;
    // An idle pass reads nothing: the page alone writes the stored batch, so it knows when nothing waits.
    if (this.lotEnAttente === false) return { complet: true, appliques, ecartes };
    for (const element of await this.d.base.lireLot()) {
      if (element.traite) {
        this.traitesGardes = true;
        continue;
      }
      const issue = await this.appliquerElement(element);
      if (issue === 'arret') return { complet: false, appliques, ecartes };
      this.traitesGardes = true;
      if (issue === 'applique') appliques += 1;
      else ecartes += 1;
    }
    this.lotEnAttente = false;
    return { complet: true, appliques, ecartes };
  }

  /** Stores the answer whole (changes, accounts, invitations) before any of it is applied. */
  private async stockerReponse(tire: MutationsTirees): Promise<void> {
    if ((await this.d.base.stockerLot(tire.mutations, tire.revision)) > 0) this.lotEnAttente = true;
    const tires = comptesValides(tire.comptes_maj ?? []);
    if (tires.length > 0) {
      const comptes = comptesAStocker(await this.d.base.lireComptes(), tires);
      if (comptes.length > 0) await this.d.base.stockerComptes(comptes);
    }
    if (tire.invitations_maj !== null) {
      const invitations = normaliserInvitations(tire.invitations_maj);
      await this.d.base.ecrireInvitations(invitations, true);
      this.changer({ invitations });
    }
    this.revisionStockee = tire.revision;
  }

  /**
   * One pull. What is left of an earlier batch is applied before the host is asked for more; a new batch is
   * stored whole, then acknowledged by the next pull, so a page closed or failing at any point loses nothing,
   * and a change the host hands out again (not yet acknowledged) is recognised by its `op_uuid` and skipped.
   */
  tirerEtAppliquer = async (): Promise<void> => {
    if (!this.partageActif() || this.tirageEnCours) return;
    this.tirageEnCours = true;
    try {
      const reste = await this.appliquerLot();
      if (reste.complet) {
        const acquittee = this.revisionStockee;
        const tire = await this.d.hote.tirer(acquittee);
        // The host has answered, so it dropped the acknowledged batches: their changes cannot come back.
        if (acquittee !== undefined && this.traitesGardes !== false) {
          this.traitesGardes = (await this.d.base.elaguerLot(acquittee)) > 0;
        }
        await this.stockerReponse(tire);
        const lot = await this.appliquerLot();
        await this.signalerBilan(reste.appliques + lot.appliques, reste.ecartes + lot.ecartes);
        this.suivreStatut(tire);
        if (lot.complet) {
          this.revisionAppliquee = tire.revision;
          // A snapshot published while pulled changes wait unapplied would hide them from every collaborator.
          await this.publier();
        }
      } else {
        await this.signalerBilan(reste.appliques, reste.ecartes);
      }
    } catch {
      // A failed pass is retried by the next tick; nothing pulled is lost, it stays stored.
    } finally {
      this.tirageEnCours = false;
    }
  };

  private async signalerBilan(appliques: number, ecartes: number): Promise<void> {
    if (ecartes > 0) this.changer({ ecartes: await this.d.base.lireEcartes() });
    if (appliques > 0) this.changer({ changementsAppliques: this.etat.changementsAppliques + appliques });
  }

  /** An idle pull changes nothing: observers are only told when the status really moved. */
  private suivreStatut(tire: MutationsTirees): void {
    const { statut } = this.etat;
    if (
      statut.revision !== tire.revision ||
      JSON.stringify(statut.sessions) !== JSON.stringify(tire.sessions)
    ) {
      this.changer({ statut: { ...statut, sessions: tire.sessions, revision: tire.revision } });
    }
  }

  definirInvitations = (invitations: readonly Invitation[], courante?: Invitation): void => {
    this.changer({ invitations: [...invitations], ...(courante ? { invitationCourante: courante } : {}) });
  };

  definirSessions = (sessions: readonly unknown[]): void => {
    this.changer({ statut: { ...this.etat.statut, sessions: [...sessions] } });
  };

  ajouterConflits = async (nouveaux: readonly Conflit[]): Promise<void> => {
    if (nouveaux.length === 0) return;
    const conflits = [...this.etat.conflits, ...nouveaux];
    await this.d.base.ecrireConflits(conflits);
    this.changer({ conflits, dialogueConflits: true });
  };

  /** "Reporter": the dialog closes and every conflict stays pending, stored. */
  reporterConflits = (): void => {
    this.changer({ dialogueConflits: false });
  };

  ouvrirConflits = (): void => {
    if (this.etat.conflits.length > 0) this.changer({ dialogueConflits: true });
  };

  retirerPremierConflit = async (): Promise<void> => {
    const conflits = this.etat.conflits.slice(1);
    await this.d.base.ecrireConflits(conflits);
    this.changer({ conflits, dialogueConflits: this.etat.dialogueConflits && conflits.length > 0 });
  };
}
