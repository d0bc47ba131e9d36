// The collaborator's client: the session with the owner's LAN server, the received tables with the offline
// queue laid over them, the change sender, the queue's flush, conflicts and the inactivity watch. The server
// calls, the storages, the clock and the identifiers are passed in, so every rule here runs in tests as is.
import type { EnvoyeurMutation, DemandeMutation, ReponseMutation } from '../../engine/stockage-fiche';
import { normaliserStructure, structureParDefaut, type Structure } from '../../engine/structure';
import type { Enregistrement } from '../../engine/types';
import { normaliserConflits, type Conflit } from '../paquet-sync';
import { estEnregistrement, type ClientLan, type RepereSnapshot, type Reponse } from './client-lan';
import {
  ajouterOperation,
  ecrireFile,
  lireFile,
  poserOperation,
  sansOperationsFiche,
  superposerFile,
  type OperationFile,
  type TablesRecues,
} from './file-hors-ligne';
import type { InfoServeur } from './mode';
import { texte } from '../../platform/lecture-externe';

export const CLE_JETON = 'dorven-wifi-secondary-token';
export const CLE_CONFLITS_WIFI = 'dorven-wifi-conflits';
export const PERIODE_SYNCHRO_MS = 4000;
export const PERIODE_INACTIVITE_MS = 15_000;
export const DELAI_INACTIVITE_MS = 300_000;

export const MESSAGES_SESSION = {
  revoquee: 'Votre session a été révoquée ou a expiré.',
  inactive: "Session Wi-Fi expirée après 5 minutes d'inactivité.",
  masquee: "Session Wi-Fi fermée après 5 minutes d'inactivité.",
  deconnecte: "Vous avez été déconnecté de l'équipe.",
  nonActive: 'Session Wi-Fi non active.',
  horsLigne: 'Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.',
  conflit: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.',
  refus: "Action refusée par l'appareil maître.",
  revoqueeEnvoi: 'Session révoquée ou expirée par le Propriétaire.',
  revoqueeFile: 'Session révoquée ou expirée.',
  localGardeHorsLigne:
    'Hors ligne : votre version locale est gardée en attente et sera renvoyée au retour du Wi-Fi.',
} as const;

export function messageLocalRefuse(erreur: string): string {
  return `Version locale refusée par l'appareil maître (${erreur}) : elle est gardée en attente et sera renvoyée.`;
}

export function messageConflitResolu(id: string, choix: 'local' | 'distant'): string {
  const fin = choix === 'local' ? 'version locale conservée' : 'version distante appliquée';
  return `Conflit résolu sur ${id.slice(0, 10)} (${fin}).`;
}

/** The signed-in account as the server hands it out: no salt, no hash. */
export interface CompteCollaborateur {
  readonly id: string;
  readonly identifiant: string;
  readonly nom_complet: string;
  readonly role: string;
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

export function lireCompte(brut: unknown): CompteCollaborateur | null {
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) return null;
  const c = brut as Record<string, unknown>;
  const identifiant = texte(c.identifiant);
  if (identifiant === '') return null;
  return {
    id: texte(c.id) || identifiant,
    identifiant,
    nom_complet: texte(c.nom_complet) || identifiant,
    role: texte(c.role) || 'lecteur',
  };
}

function lireTables(brut: unknown, tables: readonly string[]): Record<string, Enregistrement[]> {
  const source = typeof brut === 'object' && brut !== null ? (brut as Record<string, unknown>) : {};
  const resultat: Record<string, Enregistrement[]> = {};
  for (const t of tables) {
    const lignes = source[t];
    resultat[t] = Array.isArray(lignes) ? lignes.filter(estEnregistrement) : [];
  }
  return resultat;
}

function lire(stockage: Storage, cle: string): string | null {
  try {
    return stockage.getItem(cle);
  } catch {
    return null;
  }
}

function ecrire(stockage: Storage, cle: string, valeur: string | null): void {
  try {
    if (valeur === null) stockage.removeItem(cle);
    else stockage.setItem(cle, valeur);
  } catch {
    // Storage failures are dropped: the state in memory stays right while the page is open.
  }
}

export class SessionCollaborateur {
  private etat: EtatCollaborateur;
  private readonly ecouteurs = new Set<() => void>();
  private vidage: Promise<void> | null = null;
  private derniereActivite: number;
  private masqueeDepuis: number | null = null;
  /** The mark of the snapshot the tables come from, so that an unchanged answer is not applied again. */
  private snapshotApplique: RepereSnapshot | undefined;

  constructor(
    private readonly d: DependancesSession,
    info: InfoServeur | null = null,
  ) {
    const file = lireFile(d.local);
    let conflits: Conflit[] = [];
    try {
      conflits = normaliserConflits(JSON.parse(lire(d.local, CLE_CONFLITS_WIFI) ?? '[]'));
    } catch {
      conflits = [];
    }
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
      message: '',
      messageSynchro: '',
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

  private changerFile(file: readonly OperationFile[]): void {
    ecrireFile(this.d.local, file);
    this.changer({ file, tables: superposerFile(this.etat.recues, file, this.d.tables) });
  }

  /** A new operation at the end of the queue: only its own table is laid over again. */
  private mettreEnFile(operation: OperationFile): void {
    if (this.etat.file.some((o) => o.op_uuid === operation.op_uuid)) {
      this.changerFile(ajouterOperation(this.etat.file, operation));
      return;
    }
    const file = [...this.etat.file, operation];
    ecrireFile(this.d.local, file);
    this.changer({ file, tables: poserOperation(this.etat.tables, operation) });
  }

  private changerConflits(conflits: readonly Conflit[], dialogue: boolean): void {
    ecrire(this.d.local, CLE_CONFLITS_WIFI, conflits.length === 0 ? null : JSON.stringify(conflits));
    this.changer({ conflits, dialogueConflits: dialogue && conflits.length > 0 });
  }

  private ajouterConflits(nouveaux: readonly Conflit[]): void {
    if (nouveaux.length > 0) this.changerConflits([...this.etat.conflits, ...nouveaux], true);
  }

  /** Start in collaborator mode: a token kept by this tab is tried once. */
  async demarrer(): Promise<void> {
    const jeton = lire(this.d.session, CLE_JETON);
    if (!jeton) return;
    const reponse = await this.d.client.lireSnapshot(jeton);
    const compte = reponse.ok === true ? lireCompte(reponse.compte) : null;
    if (!compte) {
      ecrire(this.d.session, CLE_JETON, null);
      this.changer({ message: texte(reponse.erreur) });
      return;
    }
    this.derniereActivite = this.d.maintenant();
    this.changer({ jeton, compte });
    this.appliquerSnapshot(reponse);
  }

  /** A successful login answer: the session opens on the home screen and the tables are read. */
  async connecte(reponse: Reponse): Promise<void> {
    const jeton = texte(reponse.token);
    const compte = lireCompte(reponse.compte);
    if (jeton === '' || !compte) return;
    ecrire(this.d.session, CLE_JETON, jeton);
    this.derniereActivite = this.d.maintenant();
    this.changer({ jeton, compte, message: '', structure: normaliserStructure(reponse.structure) });
    await this.rafraichirSnapshot();
  }

  private appliquerSnapshot(reponse: Reponse): void {
    this.snapshotApplique = reponse.repere_snapshot as RepereSnapshot | undefined;
    const recues = lireTables(reponse.tables, this.d.tables);
    this.changer({
      enLigne: true,
      structure: normaliserStructure(reponse.structure),
      compte: lireCompte(reponse.compte) ?? this.etat.compte,
      recues,
      tables: superposerFile(recues, this.etat.file, this.d.tables),
    });
  }

  oublierSession(message: string): void {
    this.snapshotApplique = undefined;
    ecrire(this.d.session, CLE_JETON, null);
    this.changer({ jeton: null, compte: null, recues: {}, tables: {}, message, messageSynchro: '' });
  }

  async rafraichirSnapshot(): Promise<void> {
    const jeton = this.etat.jeton;
    if (!jeton) return;
    const reponse = await this.d.client.lireSnapshot(jeton, this.snapshotApplique);
    if (this.etat.jeton !== jeton) return;
    if (reponse.inchange === true) {
      // The tables shown are still the owner's: the lists keep their data and are not drawn again.
      if (!this.etat.enLigne) this.changer({ enLigne: true });
      return;
    }
    if (reponse.revoque === true) {
      this.oublierSession(texte(reponse.erreur) || MESSAGES_SESSION.revoquee);
      return;
    }
    if (reponse.ok !== true) {
      this.changer({ enLigne: false });
      return;
    }
    this.appliquerSnapshot(reponse);
  }

  soumettreMutation: EnvoyeurMutation = async (demande: DemandeMutation): Promise<ReponseMutation> => {
    const jeton = this.etat.jeton;
    if (!jeton) return { ok: false, message: MESSAGES_SESSION.nonActive };
    const record = demande.type === 'upsert' ? demande.record : undefined;
    const operation: OperationFile = {
      op_uuid: texte(record?.op_uuid) || this.d.nouvelUuid(),
      type: demande.type,
      table: demande.table,
      ...(demande.type === 'upsert'
        ? {
            record: demande.record,
            ...(demande.base_version === undefined ? {} : { base_version: demande.base_version }),
          }
        : { id: demande.id }),
      cree_le: new Date(this.d.maintenant()).toISOString(),
    };
    const reponse = await this.d.client.envoyerMutation(jeton, operation, false);
    if (reponse.revoque === true) {
      const erreur = texte(reponse.erreur) || MESSAGES_SESSION.revoqueeEnvoi;
      this.oublierSession(erreur);
      return { ok: false, message: erreur };
    }
    if (reponse.horsLigne === true) {
      this.changer({ enLigne: false });
      this.mettreEnFile(operation);
      return {
        ok: true,
        horsLigne: true,
        ...(record ? { record } : {}),
        message: MESSAGES_SESSION.horsLigne,
      };
    }
    if (reponse.conflit === true && estEnregistrement(reponse.current) && record) {
      this.ajouterConflits([
        { id: record.id, table: demande.table, local: record, distant: reponse.current, source: 'wifi' },
      ]);
      return { ok: false, conflit: true, message: MESSAGES_SESSION.conflit };
    }
    if (reponse.ok === true) {
      this.changer({ enLigne: true });
      await this.rafraichirSnapshot();
      const stocke = estEnregistrement(reponse.record) ? reponse.record : record;
      return { ok: true, ...(stocke ? { record: stocke } : {}) };
    }
    return { ok: false, message: texte(reponse.erreur) || MESSAGES_SESSION.refus };
  };

  /** Sends the queue in order; concurrent calls share the flush that is running. */
  viderFileHorsLigne(): Promise<void> {
    this.vidage ??= this.vider().finally(() => {
      this.vidage = null;
    });
    return this.vidage;
  }

  private async vider(): Promise<void> {
    const jeton = this.etat.jeton;
    if (!jeton || this.etat.file.length === 0) return;
    const envoyees = new Set<string>();
    const nouveaux: Conflit[] = [];
    let arret = false;
    for (const operation of this.etat.file) {
      const reponse = await this.d.client.envoyerMutation(jeton, operation, operation.force === true);
      if (reponse.revoque === true) {
        this.oublierSession(texte(reponse.erreur) || MESSAGES_SESSION.revoqueeFile);
        return;
      }
      if (reponse.horsLigne === true) {
        this.changer({ enLigne: false });
        arret = true;
        break;
      }
      // Kept, in order, for the next pass: the owner's device did not store it.
      if (reponse.reessayer === true) {
        arret = true;
        break;
      }
      if (reponse.conflit === true && estEnregistrement(reponse.current) && operation.record) {
        nouveaux.push({
          id: operation.record.id,
          table: operation.table,
          local: operation.record,
          distant: reponse.current,
          source: 'wifi',
        });
      }
      envoyees.add(operation.op_uuid);
    }
    // Changes queued while the flush ran stay queued after it. A flush that sent nothing (the owner's device
    // still unreachable) leaves the queue and the shown tables as they are.
    if (envoyees.size > 0) this.changerFile(this.etat.file.filter((o) => !envoyees.has(o.op_uuid)));
    this.ajouterConflits(nouveaux);
    if (!arret && this.etat.file.length === 0) await this.rafraichirSnapshot();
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

  /**
   * Settles the first conflict. Keeping the local version resends it over the owner's; when that resend is
   * refused or cannot leave, the version goes back into the queue as a forced change and the user is told.
   */
  resoudreConflit = async (conflit: Conflit, choix: 'local' | 'distant'): Promise<void> => {
    const jeton = this.etat.jeton;
    if (!jeton) return;
    let file = sansOperationsFiche(this.etat.file, conflit.table, conflit.id);
    let message = messageConflitResolu(conflit.id, choix);
    if (choix === 'local') {
      const base = conflit.distant.version_enregistrement;
      const operation: OperationFile = {
        op_uuid: this.d.nouvelUuid(),
        type: 'upsert',
        table: conflit.table,
        record: conflit.local,
        ...(typeof base === 'number' ? { base_version: base } : {}),
        cree_le: new Date(this.d.maintenant()).toISOString(),
        force: true,
      };
      const reponse = await this.d.client.envoyerMutation(jeton, operation, true);
      if (reponse.revoque === true) {
        this.changerFile(ajouterOperation(file, operation));
        this.oublierSession(texte(reponse.erreur) || MESSAGES_SESSION.revoqueeEnvoi);
        return;
      }
      if (reponse.ok !== true) {
        file = ajouterOperation(file, operation);
        if (reponse.horsLigne === true) {
          this.changer({ enLigne: false });
          message = MESSAGES_SESSION.localGardeHorsLigne;
        } else {
          message = messageLocalRefuse(texte(reponse.erreur) || MESSAGES_SESSION.refus);
        }
      }
    }
    this.changerFile(file);
    this.changerConflits(
      this.etat.conflits.filter((c) => c !== conflit),
      this.etat.dialogueConflits,
    );
    this.changer({ messageSynchro: message });
    await this.rafraichirSnapshot();
  };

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
