// A stand-in LAN server for the owner's sync tests, and the sync wired to it over the test database. Used by the
// `*.db.test.ts` suites only.
import { expect } from 'vitest';
import { contexteBase } from '../engine/base/base-dorven';
import { lireEnregistrements } from '../engine/base/enregistrements';
import { normaliserMutationsTirees, type StatutWifi } from '../platform/statut-wifi';
import { baseSynchroStockee } from './base-synchro';
import { SynchroMaitre, type BaseSynchro, type HoteSynchro } from './synchro-maitre';

export const T = 'budget_bac';
export const URL_BASE = 'http://127.0.0.1:47820';

export type Mutation = Record<string, unknown>;

let numeroOp = 0;
export function upsert(id: string, autres: Record<string, unknown> = {}, table = T): Mutation {
  numeroOp += 1;
  return {
    op_uuid: `op-${id}-${numeroOp}`,
    type: 'upsert',
    table,
    record: { id, montant: 10, ...autres },
    utilisateur: 'tuteur1',
  };
}

export function suppression(id: string): Mutation {
  numeroOp += 1;
  return { op_uuid: `op-del-${id}-${numeroOp}`, type: 'delete', table: T, id, utilisateur: 'tuteur1' };
}

/**
 * The LAN server as the acknowledged-pull protocol describes it, in memory: each accepted change gets the next
 * revision; a pull or a publication first drops every change accepted up to `revision_recue`, and a pull hands
 * out everything still held. `sansAcquittement` plays a host that predates acknowledgements: it empties its
 * queue at each pull and ignores the argument.
 */
export function hoteDeTest(options: { sansAcquittement?: boolean } = {}) {
  const h = {
    actif: false,
    revision: 1,
    enAttente: [] as { revision: number; mutation: Mutation }[],
    reponses: [] as Record<string, unknown>[],
    tirages: [] as (number | undefined)[],
    /** A host that cannot save its state refuses the publication and drops nothing. */
    publicationRefusee: false,
    publications: [] as (number | undefined)[],
    /** Ids present in the table each time the host was asked for more changes. */
    presentsAuTirage: [] as string[][],
    accepter(...mutations: Mutation[]) {
      for (const mutation of mutations) {
        h.revision += 1;
        h.enAttente.push({ revision: h.revision, mutation });
      }
    },
    acquitter(revision: number | undefined) {
      if (revision !== undefined && !options.sansAcquittement) {
        h.enAttente = h.enAttente.filter((e) => e.revision > revision);
      }
    },
  };
  const statut = (): StatutWifi => ({
    actif: h.actif,
    ip: '127.0.0.1',
    port: 47820,
    url_base: h.actif ? URL_BASE : '',
    sessions: [],
    revision: h.revision,
  });
  const hote: HoteSynchro = {
    present: () => true,
    demarrer: async () => {
      h.actif = true;
      return statut();
    },
    arreter: async () => {
      h.actif = false;
    },
    etat: async () => statut(),
    majSnapshot: async (_snapshot, revisionRecue) => {
      if (h.publicationRefusee) throw new Error("Impossible d'enregistrer l'état du serveur Wi-Fi.");
      h.publications.push(revisionRecue);
      h.acquitter(revisionRecue);
      h.revision += 1;
      return { ok: true, revision: h.revision };
    },
    tirer: async (revisionRecue) => {
      h.tirages.push(revisionRecue);
      h.presentsAuTirage.push((await lireEnregistrements(T)).map((e) => e.id));
      h.acquitter(revisionRecue);
      const prevue = h.reponses.shift();
      if (prevue) return normaliserMutationsTirees({ mutations: [], revision: h.revision, ...prevue });
      const mutations = h.enAttente.map((e) => e.mutation);
      if (options.sansAcquittement) h.enAttente = [];
      // Through JSON, as the bridge hands it over.
      return normaliserMutationsTirees(JSON.stringify({ mutations, revision: h.revision, sessions: [] }));
    },
  };
  return { h, hote };
}

interface Minuteur {
  actif: boolean;
}

export function creerSynchro(
  hote: HoteSynchro,
  minuteur: Minuteur = { actif: false },
  base: BaseSynchro = baseSynchroStockee(),
): SynchroMaitre {
  return new SynchroMaitre({
    hote,
    base,
    maintenant: () => contexteBase().sources.maintenant(),
    repeter: () => {
      minuteur.actif = true;
      return () => {
        minuteur.actif = false;
      };
    },
  });
}

export async function partageDemarre(options: { sansAcquittement?: boolean } = {}) {
  const { h, hote } = hoteDeTest(options);
  const minuteur = { actif: false };
  const synchro = creerSynchro(hote, minuteur);
  expect(await synchro.basculerPartage('proprietaire')).toBe(
    `Partage Wi-Fi local actif sur ${URL_BASE}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
  );
  return { h, hote, synchro, minuteur };
}
