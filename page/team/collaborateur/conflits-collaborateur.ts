// The collaborator's version conflicts: kept in local storage until chosen, and settled by the user's choice.
// The session is passed in, so these rules run in tests over a stand-in server.
import type { Enregistrement } from '../../engine/types';
import { normaliserConflits, type Conflit } from '../paquet-sync';
import {
  CLE_CONFLITS_WIFI,
  ecrireStockage,
  instant,
  lireStockage,
  messageConflitResolu,
  messageLocalRefuse,
  MESSAGES_SESSION,
  type AccesSession,
} from './etat-collaborateur';
import { ajouterOperation, sansOperationsFiche, type OperationFile } from './file-hors-ligne';

/** The stored conflicts; unreadable storage or a malformed text count as none. */
export function lireConflits(stockage: Storage): Conflit[] {
  try {
    return normaliserConflits(JSON.parse(lireStockage(stockage, CLE_CONFLITS_WIFI) ?? '[]'));
  } catch {
    return [];
  }
}

/** False when storage refused the write. */
export function ecrireConflits(stockage: Storage, conflits: readonly Conflit[]): boolean {
  return ecrireStockage(stockage, CLE_CONFLITS_WIFI, conflits.length === 0 ? null : JSON.stringify(conflits));
}

/** The conflict a change met: the user's version against the one the owner's device holds. */
export function conflitWifi(
  table: string,
  local: Enregistrement,
  distant: Enregistrement,
  compte?: string,
): Conflit {
  return { id: local.id, table, local, distant, source: 'wifi', ...(compte === undefined ? {} : { compte }) };
}

/**
 * Settles one conflict. Keeping the local version resends it over the owner's; when that resend is refused
 * or cannot leave, the version goes back into the queue as a forced change and the user is told.
 */
export async function trancherConflit(
  s: AccesSession,
  conflit: Conflit,
  choix: 'local' | 'distant',
): Promise<void> {
  const jeton = s.etat().jeton;
  if (!jeton) return;
  let message = messageConflitResolu(conflit.id, choix);
  // Taken after the resend's answer: the queue may have changed while it was awaited.
  const fileSansFiche = () => sansOperationsFiche(s.etat().file, conflit.table, conflit.id);
  let file: OperationFile[] | undefined;
  if (choix === 'local') {
    const d = s.dependances;
    const base = conflit.distant.version_enregistrement;
    const compte = conflit.compte ?? s.etat().compte?.id;
    const operation: OperationFile = {
      op_uuid: d.nouvelUuid(),
      type: 'upsert',
      table: conflit.table,
      record: conflit.local,
      ...(typeof base === 'number' ? { base_version: base } : {}),
      cree_le: instant(d),
      force: true,
      ...(compte === undefined ? {} : { compte }),
    };
    const reponse = await d.client.envoyerMutation(jeton, operation, true);
    if (s.etat().jeton !== jeton) {
      // The session ended meanwhile: settled all the same, and a version not yet stored waits in its
      // account's queue, as when the device is out of reach.
      if (reponse.genre !== 'acceptee') s.mettreEnFile(operation);
      s.retirerConflit(conflit);
      return;
    }
    file = fileSansFiche();
    switch (reponse.genre) {
      case 'revoque':
        s.changerFile(ajouterOperation(file, operation));
        s.oublierSession(reponse.message || MESSAGES_SESSION.revoqueeEnvoi);
        return;
      case 'acceptee':
        break;
      case 'hors_ligne':
        file = ajouterOperation(file, operation);
        s.changer({ enLigne: false });
        message = MESSAGES_SESSION.localGardeHorsLigne;
        break;
      case 'conflit':
      case 'reessayer':
      case 'refusee':
        file = ajouterOperation(file, operation);
        message = messageLocalRefuse(reponse.message);
        break;
    }
  }
  s.changerFile(file ?? fileSansFiche());
  s.changerConflits(
    s.etat().conflits.filter((c) => c !== conflit),
    s.etat().dialogueConflits,
  );
  s.changer({ messageSynchro: message });
  await s.rafraichirSnapshot();
}
