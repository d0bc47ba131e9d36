// Where a saved record goes: the local database, or, for a LAN collaborator outside training mode, the owner's
// device through the mutation sender. The database and the sender are passed in, so these rules are plain
// functions of their inputs and answers.
import type { ValeursEnregistrement } from '../definition';
import type { Enregistrement } from './types';

export type DemandeMutation =
  | {
      readonly type: 'upsert';
      readonly table: string;
      readonly record: Enregistrement;
      /** Version the edit was based on; absent for a creation. */
      readonly base_version?: number;
    }
  | { readonly type: 'delete'; readonly table: string; readonly id: string };

/** The sender's answer; only these five fields are relied upon. */
export interface ReponseMutation {
  readonly ok?: boolean;
  readonly conflit?: boolean;
  readonly horsLigne?: boolean;
  readonly record?: Enregistrement;
  readonly message?: string;
}

export type EnvoyeurMutation = (demande: DemandeMutation) => Promise<ReponseMutation>;

export const MESSAGE_CONFLIT = 'Conflit détecté : choisissez la version dans la fenêtre de résolution.';
export const MESSAGE_HORS_LIGNE =
  'Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.';
export const MESSAGE_REFUS_MAITRE = "Enregistrement refusé par l'appareil maître.";
export const MESSAGE_REFUS_SUPPRESSION = "Suppression refusée par l'appareil maître.";
export const MESSAGE_NON_APPLIQUE = 'Enregistrement non appliqué.';
export const MESSAGE_SUPPRESSION_NON_APPLIQUEE = 'Suppression non appliquée.';

export interface ResultatStockage {
  readonly ok: boolean;
  /** The edit met a newer version on the owner's device; the form closes without keeping the input. */
  readonly conflit: boolean;
  readonly record?: Enregistrement;
  /** Message of the outcome with the defaults of each case; absent for a plain local write. */
  readonly message?: string;
  /** The sender's own message, without defaults (the quick-creation dialog has defaults of its own). */
  readonly messageReponse?: string;
}

export interface DependancesStockage {
  readonly table: string;
  readonly utilisateur: string;
  readonly formation: boolean;
  /** Given only in collaborator mode. */
  readonly envoyeur?: EnvoyeurMutation;
  readonly ecrireLocal: (
    table: string,
    valeurs: ValeursEnregistrement,
    utilisateur: string,
    formation: boolean,
  ) => Promise<Enregistrement>;
  readonly maintenant: () => Date;
  readonly nouvelUuid: () => string;
}

export interface FicheAStocker {
  /** The computed values, `est_exemple` false, plus `id` when editing. */
  readonly valeurs: ValeursEnregistrement;
  /** Version of the edited record when the form was opened; absent for a creation. */
  readonly versionDeBase?: number;
}

function texte(valeur: unknown): string | undefined {
  return typeof valeur === 'string' && valeur !== '' ? valeur : undefined;
}

/** The record a collaborator sends: a complete envelope, its version one above the one the edit started from. */
export function preparerEnvoi(
  fiche: FicheAStocker,
  maintenant: Date,
  nouvelUuid: () => string,
): Enregistrement {
  const instant = maintenant.toISOString();
  return {
    ...fiche.valeurs,
    id: texte(fiche.valeurs['id']) ?? nouvelUuid(),
    op_uuid: nouvelUuid(),
    version_enregistrement: fiche.versionDeBase === undefined ? 1 : fiche.versionDeBase + 1,
    cree_le: texte(fiche.valeurs['cree_le']) ?? instant,
    modifie_le: instant,
    est_formation: false,
  };
}

/** Reads the sender's answer to an upsert: a conflict or a refusal fails, an offline queueing succeeds. */
export function interpreterReponse(reponse: ReponseMutation, envoye: Enregistrement): ResultatStockage {
  const messageReponse = texte(reponse.message);
  if (reponse.conflit) {
    return { ok: false, conflit: true, message: messageReponse ?? MESSAGE_CONFLIT, messageReponse };
  }
  if (reponse.horsLigne) {
    return {
      ok: true,
      conflit: false,
      record: envoye,
      message: messageReponse ?? MESSAGE_HORS_LIGNE,
      messageReponse,
    };
  }
  if (reponse.ok) {
    return {
      ok: true,
      conflit: false,
      record: reponse.record ?? envoye,
      message: messageReponse,
      messageReponse,
    };
  }
  return { ok: false, conflit: false, message: messageReponse ?? MESSAGE_REFUS_MAITRE, messageReponse };
}

/** Stores one record locally or through the sender. Never rejects: a failed write is a failed result. */
export async function stockerFiche(fiche: FicheAStocker, d: DependancesStockage): Promise<ResultatStockage> {
  if (d.envoyeur && !d.formation) {
    const envoye = preparerEnvoi(fiche, d.maintenant(), d.nouvelUuid);
    let reponse: ReponseMutation;
    try {
      reponse = await d.envoyeur({
        type: 'upsert',
        table: d.table,
        record: envoye,
        ...(fiche.versionDeBase === undefined ? {} : { base_version: fiche.versionDeBase }),
      });
    } catch {
      return { ok: false, conflit: false, message: MESSAGE_REFUS_MAITRE };
    }
    return interpreterReponse(reponse ?? {}, envoye);
  }
  try {
    const record = await d.ecrireLocal(d.table, fiche.valeurs, d.utilisateur, d.formation);
    return { ok: true, conflit: false, record };
  } catch {
    return { ok: false, conflit: false, message: MESSAGE_NON_APPLIQUE };
  }
}

/**
 * Stores records in order. A collaborator sends one change per record, each awaited, as the owner's device
 * takes them; a local write with a batch write at hand writes them all in one call. Never rejects.
 */
export async function stockerFiches(
  fiches: readonly FicheAStocker[],
  d: DependancesStockage & {
    readonly ecrireLocalLot?: (
      table: string,
      liste: readonly ValeursEnregistrement[],
      utilisateur: string,
      formation: boolean,
    ) => Promise<Enregistrement[]>;
  },
): Promise<ResultatStockage[]> {
  const { ecrireLocalLot } = d;
  if ((d.envoyeur && !d.formation) || !ecrireLocalLot) {
    const resultats: ResultatStockage[] = [];
    for (const fiche of fiches) resultats.push(await stockerFiche(fiche, d));
    return resultats;
  }
  try {
    const records = await ecrireLocalLot(
      d.table,
      fiches.map((f) => f.valeurs),
      d.utilisateur,
      d.formation,
    );
    return records.map((record) => ({ ok: true, conflit: false, record }));
  } catch {
    return fiches.map(() => ({ ok: false, conflit: false, message: MESSAGE_NON_APPLIQUE }));
  }
}

export interface DependancesSuppression {
  readonly table: string;
  readonly utilisateur: string;
  readonly formation: boolean;
  readonly envoyeur?: EnvoyeurMutation;
  readonly supprimerLocal: (table: string, ids: readonly string[], utilisateur: string) => Promise<number>;
}

export interface ResultatSuppression {
  readonly ok: boolean;
  /** Ids actually deleted (locally) or accepted or queued by the owner's device. */
  readonly supprimes: readonly string[];
  readonly message: string;
}

export function messageSuppression(n: number): string {
  return `${n} élément(s) supprimé(s) définitivement.`;
}

/**
 * Deletes the ids: one local call for all of them, or one delete mutation per id in order, stopping at the
 * first answer that is neither accepted nor queued (ids already sent stay deleted).
 */
export async function supprimerFiches(
  ids: readonly string[],
  d: DependancesSuppression,
): Promise<ResultatSuppression> {
  if (d.envoyeur && !d.formation) {
    const supprimes: string[] = [];
    for (const id of ids) {
      let reponse: ReponseMutation;
      try {
        reponse = (await d.envoyeur({ type: 'delete', table: d.table, id })) ?? {};
      } catch {
        reponse = {};
      }
      if (!reponse.ok && !reponse.horsLigne) {
        return { ok: false, supprimes, message: texte(reponse.message) ?? MESSAGE_REFUS_SUPPRESSION };
      }
      supprimes.push(id);
    }
    return { ok: true, supprimes, message: messageSuppression(ids.length) };
  }
  try {
    await d.supprimerLocal(d.table, ids, d.utilisateur);
  } catch {
    return { ok: false, supprimes: [], message: MESSAGE_SUPPRESSION_NON_APPLIQUEE };
  }
  return { ok: true, supprimes: [...ids], message: messageSuppression(ids.length) };
}
