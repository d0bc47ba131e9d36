// The collaborator's session with the owner's LAN server: sign-in and sign-out, the received tables with the
// offline queue laid over them, and the inactivity watch. The sender, the flush and the conflict choice are
// rules of their own files, given this session's state and changes. The server calls, the storages, the clock
// and the identifiers are passed in, so every rule runs in tests as is.
import type { EnvoyeurMutation } from '../../engine/stockage-fiche';
import { structureParDefaut } from '../../engine/structure';
import type { Conflit } from '../paquet-sync';
import { AttentesAutresComptes, autreCompte, marquer, poserConflits } from './attentes-compte';
import type { ConnexionAcceptee, RepereSnapshot, SnapshotLu } from './client-lan';
import { lireConflits, trancherConflit } from './conflits-collaborateur';
import { lireRefus, soumettreDemande, viderFile } from './envoi-collaborateur';
import {
  CLE_JETON,
  ecrireStockage,
  lireStockage,
  MESSAGES_SESSION,
  type AccesSession,
  type ChangementRefuse,
  type DependancesSession,
  type EtatCollaborateur,
} from './etat-collaborateur';
import {
  ajouterOperation,
  lireFile,
  poserOperation,
  superposerFile,
  suivreFile,
  type OperationFile,
} from './file-hors-ligne';
import type { InfoServeur } from './mode';
import { VeilleInactivite } from './veille-inactivite';

export class SessionCollaborateur {
  private etat: EtatCollaborateur;
  private readonly ecouteurs = new Set<() => void>();
  private vidage: Promise<boolean> | null = null;
  private lecture: Promise<void> | null = null;
  private relire = false;
  private numeroLecture = 0;
  private readonly veille: VeilleInactivite;
  /** The mark of the snapshot the tables come from, so that an unchanged answer is not applied again. */
  private snapshotApplique: RepereSnapshot | undefined;
  private readonly acces: AccesSession;
  /** What other accounts of this browser left pending: stored, never shown, sent or settled here. */
  private readonly attentes: AttentesAutresComptes;

  constructor(
    private readonly d: DependancesSession,
    info: InfoServeur | null = null,
  ) {
    const file = lireFile(d.local);
    const conflits = lireConflits(d.local);
    this.veille = new VeilleInactivite(d.maintenant());
    this.attentes = new AttentesAutresComptes(d.local);
    this.etat = {
      info,
      jeton: null,
      compte: null,
      structure: structureParDefaut(),
      recues: {},
      tables: superposerFile({}, file, d.tables),
      enLigne: true,
      file,
      conflits,
      dialogueConflits: conflits.length > 0,
      refusees: lireRefus(d.local),
      message: '',
      messageSynchro: '',
    };
    this.acces = {
      dependances: d,
      etat: () => this.etat,
      changer: (partiel) => this.changer(partiel),
      changerFile: (f) => this.changerFile(f),
      retirerEnvoyees: (acceptees, ecartees) => this.retirerEnvoyees(acceptees, ecartees),
      mettreEnFile: (operation) => this.mettreEnFile(operation),
      ajouterConflits: (nouveaux) => this.ajouterConflits(nouveaux),
      retirerConflit: (conflit) => this.retirerConflit(conflit),
      ajouterRefus: (nouveaux) => this.ajouterRefus(nouveaux),
      changerConflits: (c, dialogue) => this.changerConflits(c, dialogue),
      oublierSession: (message) => this.oublierSession(message),
      rafraichirSnapshot: () => this.rafraichirSnapshot(),
    };
  }

  ecouter = (ecouteur: () => void): (() => void) => {
    this.ecouteurs.add(ecouteur);
    return () => this.ecouteurs.delete(ecouteur);
  };

  lireEtat = (): EtatCollaborateur => this.etat;

  private changer(partiel: Partial<EtatCollaborateur>): void {
    this.etat = { ...this.etat, ...partiel };
    for (const e of this.ecouteurs) e();
  }

  private changerFile(suivante: readonly OperationFile[]): void {
    const compte = this.etat.compte?.id;
    const file = this.attentes.garderFile(suivante.map((o) => marquer(o, compte)));
    this.changer({ file, tables: superposerFile(this.etat.recues, file, this.d.tables) });
  }

  /** Another tab wrote the queue, the conflicts or the refusals (the `storage` event): this page follows. */
  stockageModifie = (cle: string | null): void => {
    const { file, conflits, refusees } = this.attentes.relire(cle, this.etat);
    if (!file && !conflits && !refusees) return;
    const suivie = file ? suivreFile(this.etat.tables, this.etat.file, file) : null;
    this.changer({
      ...(file && suivie ? { file, tables: suivie.tables } : {}),
      ...(conflits ? { conflits, dialogueConflits: this.etat.dialogueConflits && conflits.length > 0 } : {}),
      ...(refusees ? { refusees } : {}),
    });
    if (suivie?.relire) void this.rafraichirSnapshot();
  };

  /** At sign-in: the account's own queued changes, conflicts and refusals become the session's. */
  private prendreAttentes(compte: string): void {
    const { file, conflits, refusees } = this.attentes.prendre(compte, this.etat);
    this.changer({
      file,
      tables: superposerFile(this.etat.recues, file, this.d.tables),
      conflits,
      dialogueConflits: conflits.length > 0,
      refusees,
    });
  }

  private retirerEnvoyees(acceptees: readonly OperationFile[], ecartees: readonly OperationFile[]): void {
    const parties = new Set([...acceptees, ...ecartees].map((o) => o.op_uuid));
    if (parties.size === 0) return;
    this.attentes.retirer(parties);
    const file = this.attentes.garderFile(this.etat.file.filter((o) => !parties.has(o.op_uuid)));
    const aRefaire = [...new Set(ecartees.map((o) => o.table))].filter((t) => this.d.tables.includes(t));
    if (aRefaire.length === 0) return this.changer({ file });
    // The accepted changes were queued before every one still queued: laid first, in their order.
    const refaites = superposerFile(this.etat.recues, [...acceptees, ...file], aRefaire);
    this.changer({ file, tables: { ...this.etat.tables, ...refaites } });
  }

  /** A new operation at the end of the queue: only its own table is laid over again. */
  private mettreEnFile(nouvelle: OperationFile): void {
    const operation = marquer(nouvelle, this.etat.compte?.id);
    // An answer that came after its account signed out: the change waits for that account.
    if (autreCompte(operation.compte, this.etat.compte?.id)) {
      this.attentes.garderFile([...this.etat.file, operation]);
      return;
    }
    if (this.etat.file.some((o) => o.op_uuid === operation.op_uuid)) {
      this.changerFile(ajouterOperation(this.etat.file, operation));
      return;
    }
    const file = this.attentes.garderFile([...this.etat.file, operation]);
    this.changer({ file, tables: poserOperation(this.etat.tables, operation) });
  }

  private changerConflits(suivants: readonly Conflit[], dialogue: boolean): void {
    const compte = this.etat.compte?.id;
    const conflits = this.attentes.garderConflits(suivants.map((c) => marquer(c, compte)));
    this.changer({ conflits, dialogueConflits: dialogue && conflits.length > 0 });
  }

  /** The dialog opens for the session's own new conflicts only. */
  private ajouterConflits(nouveaux: readonly Conflit[]): boolean {
    if (nouveaux.length === 0) return true;
    const { conflits, siens } = poserConflits(this.etat.conflits, nouveaux, this.etat.compte?.id);
    this.changerConflits(conflits, siens || this.etat.dialogueConflits);
    return this.attentes.conflitsStockes;
  }

  private retirerConflit(conflit: Conflit): void {
    const conflits = this.attentes.retirerConflit(conflit, this.etat.conflits);
    this.changer({ conflits, dialogueConflits: this.etat.dialogueConflits && conflits.length > 0 });
  }

  private ajouterRefus(nouveaux: readonly ChangementRefuse[]): boolean {
    if (nouveaux.length === 0) return true;
    const { refusees, garde } = this.attentes.ajouterRefus(nouveaux, this.etat.refusees);
    this.changer({ refusees });
    return garde;
  }

  private refuserJeton(message: string): void {
    ecrireStockage(this.d.session, CLE_JETON, null);
    this.changer({ message });
  }

  /** Start in collaborator mode: a token kept by this tab is tried once. */
  async demarrer(): Promise<void> {
    const jeton = lireStockage(this.d.session, CLE_JETON);
    if (!jeton) return;
    const lecture = await this.d.client.lireSnapshot(jeton);
    switch (lecture.genre) {
      case 'tables':
        if (!lecture.compte) return this.refuserJeton('');
        this.veille.activite(this.d.maintenant());
        this.prendreAttentes(lecture.compte.id);
        this.changer({ jeton, compte: lecture.compte });
        return this.appliquerSnapshot(lecture);
      case 'revoque':
      case 'injoignable':
        return this.refuserJeton(lecture.message);
      case 'inchange':
        // Never the answer to a read without the mark of tables already applied.
        return this.refuserJeton('');
    }
  }

  /** A successful login: the session opens on the home screen and the tables are read. */
  async connecte(connexion: ConnexionAcceptee): Promise<void> {
    const { jeton, compte, structure } = connexion;
    ecrireStockage(this.d.session, CLE_JETON, jeton);
    this.veille.activite(this.d.maintenant());
    this.prendreAttentes(compte.id);
    this.changer({ jeton, compte, message: '', structure });
    await this.rafraichirSnapshot();
  }

  private appliquerSnapshot(lecture: SnapshotLu): void {
    this.snapshotApplique = lecture.repere;
    this.changer({
      enLigne: true,
      structure: lecture.structure,
      compte: lecture.compte ?? this.etat.compte,
      recues: lecture.tables,
      tables: superposerFile(lecture.tables, this.etat.file, this.d.tables),
    });
  }

  oublierSession(message: string): void {
    this.snapshotApplique = undefined;
    // A read still under way belongs to the ended session (its answer is dropped): the next one starts anew.
    this.numeroLecture += 1;
    this.lecture = null;
    this.relire = false;
    ecrireStockage(this.d.session, CLE_JETON, null);
    const { file, conflits } = this.attentes.rendre(this.etat.file, this.etat.conflits);
    this.changer({
      jeton: null,
      compte: null,
      recues: {},
      tables: {},
      file,
      conflits,
      refusees: lireRefus(this.d.local),
      message,
      messageSynchro: '',
    });
  }

  /**
   * One read of the owner's tables at a time: a first download that outlasts the 4-second period is never
   * doubled (on a weak link each copy would slow the other). A read asked meanwhile is made once after it,
   * so a change just accepted is always seen.
   */
  rafraichirSnapshot(): Promise<void> {
    if (this.lecture) {
      this.relire = true;
      return this.lecture;
    }
    const numero = ++this.numeroLecture;
    const courante = () => this.numeroLecture === numero;
    const lecture = (async () => {
      try {
        do {
          this.relire = false;
          await this.lireSnapshot();
        } while (courante() && this.relire);
      } finally {
        // Within the same step as the last read: a call after it starts a read of its own.
        if (courante()) this.lecture = null;
      }
    })();
    this.lecture = lecture;
    return lecture;
  }

  private async lireSnapshot(): Promise<void> {
    const jeton = this.etat.jeton;
    if (!jeton) return;
    const lecture = await this.d.client.lireSnapshot(jeton, this.snapshotApplique);
    if (this.etat.jeton !== jeton) return;
    switch (lecture.genre) {
      case 'inchange':
        // The tables shown are still the owner's: the lists keep their data and are not drawn again.
        if (!this.etat.enLigne) this.changer({ enLigne: true });
        return;
      case 'revoque':
        return this.oublierSession(lecture.message || MESSAGES_SESSION.revoquee);
      case 'injoignable':
        return this.changer({ enLigne: false });
      case 'tables':
        return this.appliquerSnapshot(lecture);
    }
  }

  soumettreMutation: EnvoyeurMutation = (demande) => soumettreDemande(this.acces, demande);

  /** Sends the queue in order; concurrent calls share the flush that is running. */
  async viderFileHorsLigne(): Promise<void> {
    this.vidage ??= viderFile(this.acces).finally(() => {
      this.vidage = null;
    });
    // Read once the flush is over: a long download never holds the queue, nor a change made meanwhile.
    if (await this.vidage) await this.rafraichirSnapshot();
  }

  /** The 4-second work: the queue first, otherwise a fresh read, or the one still under way. */
  async synchroniser(): Promise<void> {
    if (this.etat.file.length > 0) await this.viderFileHorsLigne();
    else await (this.lecture ?? this.rafraichirSnapshot());
  }

  reporterConflits = (): void => this.changer({ dialogueConflits: false });

  ouvrirConflits = (): void => {
    if (this.etat.conflits.length > 0) this.changer({ dialogueConflits: true });
  };

  effacerMessageSynchro = (): void => this.changer({ messageSynchro: '' });

  /** The refused changes were seen: their content is let go. */
  /** Closes the refusals this page shows; those another tab stored since stay for it. */
  fermerRefus = (): void => {
    this.attentes.fermerRefus(this.etat.refusees);
    this.changer({ refusees: [] });
  };

  resoudreConflit = (conflit: Conflit, choix: 'local' | 'distant'): Promise<void> =>
    trancherConflit(this.acces, conflit, choix);

  async deconnecter(message: string = MESSAGES_SESSION.deconnecte): Promise<void> {
    const jeton = this.etat.jeton;
    this.oublierSession(message);
    if (jeton) await this.d.client.deconnexionCollaborateur(jeton);
  }

  activite = (maintenant: number): void => this.veille.activite(maintenant);

  controlerInactivite(maintenant: number): void {
    if (this.etat.jeton && this.veille.expiree(maintenant)) void this.deconnecter(MESSAGES_SESSION.inactive);
  }

  masquee = (maintenant: number): void => this.veille.masquee(maintenant);

  visible(maintenant: number): void {
    if (this.veille.revenueApresDelai(maintenant) && this.etat.jeton)
      void this.deconnecter(MESSAGES_SESSION.masquee);
  }
}
