// The collaborator's session with the owner's LAN server: sign-in and sign-out, the received tables with the
// offline queue laid over them, and the inactivity watch. The sender, the flush and the conflict choice are
// rules of their own files, given this session's state and changes. The server calls, the storages, the clock
// and the identifiers are passed in, so every rule runs in tests as is.
import type { EnvoyeurMutation } from '../../engine/stockage-fiche';
import { structureParDefaut } from '../../engine/structure';
import type { Conflit } from '../paquet-sync';
import { autreCompte, partagerConflits } from './attentes-compte';
import type { ConnexionAcceptee, RepereSnapshot, SnapshotLu } from './client-lan';
import { ecrireConflits, lireConflits, trancherConflit } from './conflits-collaborateur';
import { ecrireRefus, lireRefus, soumettreDemande, viderFile } from './envoi-collaborateur';
import {
  CLE_JETON,
  DELAI_INACTIVITE_MS,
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
  ecrireFile,
  lireFile,
  partagerFile,
  poserOperation,
  superposerFile,
  type OperationFile,
} from './file-hors-ligne';
import type { InfoServeur } from './mode';

export class SessionCollaborateur {
  private etat: EtatCollaborateur;
  private readonly ecouteurs = new Set<() => void>();
  private vidage: Promise<void> | null = null;
  private derniereActivite: number;
  private masqueeDepuis: number | null = null;
  /** The mark of the snapshot the tables come from, so that an unchanged answer is not applied again. */
  private snapshotApplique: RepereSnapshot | undefined;
  private readonly acces: AccesSession;
  /**
   * While signed in, the queued changes and the conflicts of other accounts of this browser: kept in storage,
   * never shown, counted, sent or settled by this session. Signed out, all of them are in the state.
   */
  private autres: readonly OperationFile[] = [];
  private autresConflits: readonly Conflit[] = [];

  constructor(
    private readonly d: DependancesSession,
    info: InfoServeur | null = null,
  ) {
    const file = lireFile(d.local);
    const conflits = lireConflits(d.local);
    this.derniereActivite = d.maintenant();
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

  private stockerFile(file: readonly OperationFile[]): void {
    ecrireFile(this.d.local, [...this.autres, ...file]);
  }

  /** A change queued by the signed-in account carries its id. */
  private marquer(operation: OperationFile): OperationFile {
    const compte = this.etat.compte?.id;
    return compte === undefined || operation.compte !== undefined ? operation : { ...operation, compte };
  }

  private changerFile(suivante: readonly OperationFile[]): void {
    const file = suivante.map((o) => this.marquer(o));
    this.stockerFile(file);
    this.changer({ file, tables: superposerFile(this.etat.recues, file, this.d.tables) });
  }

  /**
   * At sign-in: the account's own queued changes, conflicts and refusals are the session's, those of other
   * accounts are set aside. Entries stored without an account become this one's.
   */
  private prendreAttentes(compte: string): void {
    const { siennes, autres } = partagerFile([...this.autres, ...this.etat.file], compte);
    this.autres = autres;
    this.stockerFile(siennes);
    const { siens, autres: autresConflits } = partagerConflits(
      [...this.autresConflits, ...this.etat.conflits],
      compte,
    );
    this.autresConflits = autresConflits;
    ecrireConflits(this.d.local, [...this.autresConflits, ...siens]);
    this.changer({
      file: siennes,
      tables: superposerFile(this.etat.recues, siennes, this.d.tables),
      conflits: siens,
      dialogueConflits: siens.length > 0,
      refusees: lireRefus(this.d.local).filter((r) => !autreCompte(r.operation.compte, compte)),
    });
  }

  private retirerEnvoyees(acceptees: readonly OperationFile[], ecartees: readonly OperationFile[]): void {
    const parties = new Set([...acceptees, ...ecartees].map((o) => o.op_uuid));
    if (parties.size === 0) return;
    const file = this.etat.file.filter((o) => !parties.has(o.op_uuid));
    this.stockerFile(file);
    const aRefaire = [...new Set(ecartees.map((o) => o.table))].filter((t) => this.d.tables.includes(t));
    if (aRefaire.length === 0) return this.changer({ file });
    // The accepted changes were queued before every one still queued: laid first, in their order.
    const refaites = superposerFile(this.etat.recues, [...acceptees, ...file], aRefaire);
    this.changer({ file, tables: { ...this.etat.tables, ...refaites } });
  }

  /** A new operation at the end of the queue: only its own table is laid over again. */
  private mettreEnFile(nouvelle: OperationFile): void {
    const operation = this.marquer(nouvelle);
    if (this.etat.file.some((o) => o.op_uuid === operation.op_uuid)) {
      this.changerFile(ajouterOperation(this.etat.file, operation));
      return;
    }
    const file = [...this.etat.file, operation];
    this.stockerFile(file);
    this.changer({ file, tables: poserOperation(this.etat.tables, operation) });
  }

  private changerConflits(suivants: readonly Conflit[], dialogue: boolean): void {
    const compte = this.etat.compte?.id;
    // Marked once: the dialog settles a conflict by its identity.
    const conflits =
      compte === undefined ? suivants : suivants.map((c) => (c.compte === undefined ? { ...c, compte } : c));
    ecrireConflits(this.d.local, [...this.autresConflits, ...conflits]);
    this.changer({ conflits, dialogueConflits: dialogue && conflits.length > 0 });
  }

  private ajouterConflits(nouveaux: readonly Conflit[]): void {
    if (nouveaux.length > 0) this.changerConflits([...this.etat.conflits, ...nouveaux], true);
  }

  /**
   * Laid over what storage holds now: another tab of the same browser may have stored refusals meanwhile.
   * Those of other accounts stay stored, unshown.
   */
  private ajouterRefus(nouveaux: readonly ChangementRefuse[]): boolean {
    if (nouveaux.length === 0) return true;
    const compte = this.etat.compte?.id;
    const stockes = lireRefus(this.d.local);
    const ailleurs = stockes.filter((r) => autreCompte(r.operation.compte, compte));
    const connus = new Set(nouveaux.map((r) => r.operation.op_uuid));
    const siens = [...stockes.filter((r) => !ailleurs.includes(r)), ...this.etat.refusees].filter((r) => {
      if (connus.has(r.operation.op_uuid)) return false;
      connus.add(r.operation.op_uuid);
      return true;
    });
    const refusees = [...siens, ...nouveaux];
    const garde = ecrireRefus(this.d.local, [...ailleurs, ...refusees]);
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
        this.derniereActivite = this.d.maintenant();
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
    this.derniereActivite = this.d.maintenant();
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
    ecrireStockage(this.d.session, CLE_JETON, null);
    const file = [...this.autres, ...this.etat.file];
    const conflits = [...this.autresConflits, ...this.etat.conflits];
    this.autres = [];
    this.autresConflits = [];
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

  async rafraichirSnapshot(): Promise<void> {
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
  viderFileHorsLigne(): Promise<void> {
    this.vidage ??= viderFile(this.acces).finally(() => {
      this.vidage = null;
    });
    return this.vidage;
  }

  /** The 4-second work: the queue first, otherwise a fresh read. */
  async synchroniser(): Promise<void> {
    if (this.etat.file.length > 0) await this.viderFileHorsLigne();
    else await this.rafraichirSnapshot();
  }

  reporterConflits = (): void => this.changer({ dialogueConflits: false });

  ouvrirConflits = (): void => {
    if (this.etat.conflits.length > 0) this.changer({ dialogueConflits: true });
  };

  effacerMessageSynchro = (): void => this.changer({ messageSynchro: '' });

  /** The refused changes were seen: their content is let go. */
  /** Closes the refusals this page shows; those another tab stored since stay for it. */
  fermerRefus = (): void => {
    const vus = new Set(this.etat.refusees.map((r) => r.operation.op_uuid));
    ecrireRefus(
      this.d.local,
      lireRefus(this.d.local).filter((r) => !vus.has(r.operation.op_uuid)),
    );
    this.changer({ refusees: [] });
  };

  resoudreConflit = (conflit: Conflit, choix: 'local' | 'distant'): Promise<void> =>
    trancherConflit(this.acces, conflit, choix);

  async deconnecter(message: string = MESSAGES_SESSION.deconnecte): Promise<void> {
    const jeton = this.etat.jeton;
    this.oublierSession(message);
    if (jeton) await this.d.client.deconnexionCollaborateur(jeton);
  }

  activite(maintenant: number): void {
    this.derniereActivite = maintenant;
  }

  controlerInactivite(maintenant: number): void {
    if (this.etat.jeton && maintenant - this.derniereActivite >= DELAI_INACTIVITE_MS) {
      void this.deconnecter(MESSAGES_SESSION.inactive);
    }
  }

  masquee(maintenant: number): void {
    this.masqueeDepuis = maintenant;
  }

  visible(maintenant: number): void {
    const depuis = this.masqueeDepuis;
    this.masqueeDepuis = null;
    if (this.etat.jeton && depuis !== null && maintenant - depuis >= DELAI_INACTIVITE_MS) {
      void this.deconnecter(MESSAGES_SESSION.masquee);
    }
  }
}
