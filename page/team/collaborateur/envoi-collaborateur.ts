// The collaborator's changes on their way to the owner's device: the sender handed to the record screens, and
// the flush of the offline queue. The session is passed in, so these rules run in tests over a stand-in server.
import { moduleParTable } from '../../definition';
import { titreFiche } from '../../engine/fiche-enregistrement';
import type { DemandeMutation, ReponseMutation } from '../../engine/stockage-fiche';
import type { Enregistrement } from '../../engine/types';
import { estObjet, texte } from '../../platform/lecture-externe';
import type { Conflit } from '../paquet-sync';
import { conflitWifi } from './conflits-collaborateur';
import {
  CLE_REFUS_WIFI,
  ecrireStockage,
  instant,
  lireStockage,
  MESSAGES_SESSION,
  type AccesSession,
  type ChangementRefuse,
} from './etat-collaborateur';
import { idOperation, lireOperation, type OperationFile, type TablesRecues } from './file-hors-ligne';

function operationDe(s: AccesSession, demande: DemandeMutation): OperationFile {
  const d = s.dependances;
  const compte = s.etat().compte?.id;
  return {
    // The record screens give every new version its own `op_uuid`: a resend is then recognised as one.
    op_uuid: (demande.type === 'upsert' && texte(demande.record.op_uuid)) || d.nouvelUuid(),
    type: demande.type,
    table: demande.table,
    ...(demande.type === 'upsert'
      ? {
          record: demande.record,
          ...(demande.base_version === undefined ? {} : { base_version: demande.base_version }),
        }
      : { id: demande.id }),
    cree_le: instant(d),
    // Marked when made: its answer may come after its account signed out and another signed in.
    ...(compte === undefined ? {} : { compte }),
  };
}

/** One change sent at once; out of reach, it is queued and reported as saved offline. */
export async function soumettreDemande(s: AccesSession, demande: DemandeMutation): Promise<ReponseMutation> {
  const jeton = s.etat().jeton;
  if (!jeton) return { ok: false, message: MESSAGES_SESSION.nonActive };
  const record = demande.type === 'upsert' ? demande.record : undefined;
  const operation = operationDe(s, demande);
  const reponse = await s.dependances.client.envoyerMutation(jeton, operation, false);
  // The session may have ended meanwhile: what the answer says of it then concerns a closed session.
  const encore = s.etat().jeton === jeton;
  switch (reponse.genre) {
    case 'revoque': {
      const message = reponse.message || MESSAGES_SESSION.revoqueeEnvoi;
      if (encore) s.oublierSession(message);
      return { ok: false, message };
    }
    case 'hors_ligne':
      if (encore) s.changer({ enLigne: false });
      s.mettreEnFile(operation);
      return {
        ok: true,
        horsLigne: true,
        ...(record ? { record } : {}),
        message: MESSAGES_SESSION.horsLigne,
      };
    case 'conflit':
      // A delete has no version of its own to keep: its conflict is a refusal.
      if (!record) return { ok: false, message: reponse.message };
      s.ajouterConflits([conflitWifi(demande.table, record, reponse.distant, operation.compte)]);
      return { ok: false, conflit: true, message: MESSAGES_SESSION.conflit };
    case 'acceptee': {
      if (encore) s.changer({ enLigne: true });
      await s.rafraichirSnapshot();
      const stocke = reponse.record ?? record;
      return { ok: true, ...(stocke ? { record: stocke } : {}) };
    }
    case 'reessayer':
    case 'refusee':
      return { ok: false, message: reponse.message };
  }
}

/** The stored refusals not yet closed; unreadable storage, a malformed text or entry count as none. */
export function lireRefus(stockage: Storage): ChangementRefuse[] {
  try {
    const brut: unknown = JSON.parse(lireStockage(stockage, CLE_REFUS_WIFI) ?? '[]');
    if (!Array.isArray(brut)) return [];
    return brut.flatMap((r: unknown) => {
      const operation = estObjet(r) ? lireOperation(r.operation) : undefined;
      if (!estObjet(r) || !operation) return [];
      return [{ operation, libelle: texte(r.libelle) || operation.table, motif: texte(r.motif) }];
    });
  } catch {
    return [];
  }
}

export function ecrireRefus(stockage: Storage, refus: readonly ChangementRefuse[]): boolean {
  return ecrireStockage(stockage, CLE_REFUS_WIFI, refus.length === 0 ? null : JSON.stringify(refus));
}

/**
 * "Budget Bac · Fiche Opération budget Bac — CAI-2027-001"; a delete names the record as the owner still has
 * it.
 */
function libelleOperation(operation: OperationFile, recues: TablesRecues): string {
  const id = idOperation(operation) ?? '';
  const module = moduleParTable(operation.table);
  const record: Enregistrement | undefined =
    operation.record ?? recues[operation.table]?.find((e) => e.id === id);
  const fiche = module && record ? titreFiche(module, record) : `Fiche ${id.slice(0, 8)}`;
  const suppression = operation.type === 'delete' ? ' (suppression)' : '';
  return `${module?.nomCourt ?? operation.table} · ${fiche}${suppression}`;
}

/**
 * Sends the queue in order. Out of reach, or not stored by the owner's device just now, the operation that
 * failed and every later one stay queued; any other answer takes the operation out: a conflict is kept for
 * the user's choice, a refusal with its reason until the user has seen it. Changes queued while the flush ran
 * stay queued after it. True when the queue is empty and the owner's tables are to be read again.
 */
export async function viderFile(s: AccesSession): Promise<boolean> {
  const jeton = s.etat().jeton;
  if (!jeton || s.etat().file.length === 0) return false;
  const acceptees: OperationFile[] = [];
  const ecartees: OperationFile[] = [];
  const nouveaux: { conflit: Conflit; operation: OperationFile }[] = [];
  const refus: ChangementRefuse[] = [];
  const refuser = (operation: OperationFile, motif: string) => {
    refus.push({ operation, libelle: libelleOperation(operation, s.etat().recues), motif });
    ecartees.push(operation);
  };
  let joignable = true;
  // Another tab may send or drop queued changes meanwhile: what left the queue is not sent again.
  let lue = s.etat().file;
  let enFile = new Set(lue.map((o) => o.op_uuid));
  envoi: for (const operation of s.etat().file) {
    if (s.etat().file !== lue) {
      lue = s.etat().file;
      enFile = new Set(lue.map((o) => o.op_uuid));
    }
    if (!enFile.has(operation.op_uuid)) continue;
    const reponse = await s.dependances.client.envoyerMutation(jeton, operation, operation.force === true);
    const encore = s.etat().jeton === jeton;
    switch (reponse.genre) {
      case 'revoque':
        if (encore) s.oublierSession(reponse.message || MESSAGES_SESSION.revoqueeFile);
        return false;
      case 'hors_ligne':
        if (encore) s.changer({ enLigne: false });
        joignable = false;
        break envoi;
      // Kept, in order, for the next pass: the owner's device did not store it.
      case 'reessayer':
        joignable = false;
        break envoi;
      case 'conflit':
        // A delete has no version of its own to keep: its conflict is a refusal.
        if (!operation.record) {
          refuser(operation, reponse.message);
          break;
        }
        nouveaux.push({
          conflit: conflitWifi(operation.table, operation.record, reponse.distant, operation.compte),
          operation,
        });
        ecartees.push(operation);
        break;
      case 'acceptee':
        acceptees.push(operation);
        break;
      case 'refusee':
        refuser(operation, reponse.message);
        break;
    }
    // Signed out meanwhile: the rest waits for its account's next session, never sent with a closed one.
    if (!encore) {
      joignable = false;
      break;
    }
  }
  // A flush that sent nothing (the owner's device still unreachable) leaves the queue and the shown tables as
  // they are.
  // A refusal leaves the queue only once it is kept where the collaborator will find it.
  // So does a conflict: stored first, its change leaving the queue only then.
  const refusGardes = s.ajouterRefus(refus);
  const conflitsGardes = s.ajouterConflits(nouveaux.map((n) => n.conflit));
  const gardees = new Set([
    ...(refusGardes ? [] : refus.map((r) => r.operation.op_uuid)),
    ...(conflitsGardes ? [] : nouveaux.map((n) => n.operation.op_uuid)),
  ]);
  s.retirerEnvoyees(
    acceptees,
    ecartees.filter((o) => !gardees.has(o.op_uuid)),
  );
  return joignable && s.etat().file.length === 0;
}
