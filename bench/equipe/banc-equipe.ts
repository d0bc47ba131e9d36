// Runs in a real browser against IndexedDB, with a stand-in host that answers at once: the owner's sharing at
// 10,000 records. The Node driver (bench/equipe.mjs) calls the window functions and reads the page's own
// task time from Chromium for the idle measure.
import { fermerBase, ouvrirBase } from '../../page/engine/base/base-dorven';
import { ecrireEnregistrement } from '../../page/engine/base/enregistrements';
import { stockerEnregistrementsTels } from '../../page/engine/base/equipe-stockee';
import type { Enregistrement } from '../../page/engine/types';
import { construireSnapshotStocke } from '../../page/team/base-synchro';
import {
  basculerPartageWifi,
  publierSnapshot,
  tirerEtAppliquerMutations,
} from '../../page/team/synchronisation';

const TABLE = 'budget_bac';
const reponses: unknown[] = [];
let publications = 0;

function fiche(i: number): Enregistrement {
  return {
    id: `banc-${String(i).padStart(6, '0')}`,
    op_uuid: `op-${i}`,
    version_enregistrement: 1,
    cree_le: '2026-12-01T08:00:00.000Z',
    modifie_le: '2026-12-01T08:00:00.000Z',
    est_formation: false,
    libelle: `Dépense de préparation numéro ${i}`,
    categorie: 'Annales',
    montant: 1500 + i,
    date: '12/03/2027',
    notes: 'Achat effectué au centre-ville, justificatif conservé dans le classeur.',
  };
}

Object.assign(window, {
  __DORVEN_INVOKE__: async (commande: string) => {
    if (commande === 'demarrer_serveur_wifi') {
      return JSON.stringify({
        actif: true,
        ip: '127.0.0.1',
        port: 47820,
        url_base: 'http://127.0.0.1:47820',
        revision: 1,
      });
    }
    if (commande === 'maj_snapshot_wifi') {
      publications += 1;
      return JSON.stringify({ ok: true, revision: publications });
    }
    if (commande === 'tirer_mutations_wifi') return JSON.stringify(reponses.shift() ?? { mutations: [] });
    return '{}';
  },
});

async function chrono(operation: () => Promise<unknown>): Promise<number> {
  const debut = performance.now();
  await operation();
  return performance.now() - debut;
}

async function preparer(nombre: number): Promise<number> {
  fermerBase();
  await ouvrirBase({ nom: `banc-equipe-${Date.now()}` });
  await stockerEnregistrementsTels(
    TABLE,
    Array.from({ length: nombre }, (_, i) => fiche(i)),
  );
  await basculerPartageWifi('proprietaire');
  return publications;
}

async function mesurerPublication(): Promise<{ construction: number; publication: number; octets: number }> {
  let texte = '';
  const construction = await chrono(async () => {
    texte = await construireSnapshotStocke();
  });
  await ecrireEnregistrement(TABLE, { libelle: 'changement' }, 'proprietaire');
  const publication = await chrono(() => publierSnapshot());
  return { construction, publication, octets: texte.length };
}

async function mesurerLot(nombre: number): Promise<number> {
  reponses.push({
    mutations: Array.from({ length: nombre }, (_, i) => ({
      op_uuid: `tire-${Date.now()}-${i}`,
      type: 'upsert',
      table: TABLE,
      record: { ...fiche(i), montant: i },
      utilisateur: 'tuteur1',
    })),
  });
  return chrono(() => tirerEtAppliquerMutations());
}

// Every IndexedDB request a pass starts, counted at the prototype so no layer of ours can hide one.
let requetesIdb = 0;
for (const proto of [IDBObjectStore.prototype, IDBIndex.prototype] as unknown as Record<string, unknown>[]) {
  for (const nom of ['get', 'getAll', 'getAllKeys', 'getKey', 'count', 'openCursor', 'openKeyCursor']) {
    const original = proto[nom] as (...args: unknown[]) => unknown;
    proto[nom] = function (this: unknown, ...args: unknown[]) {
      requetesIdb += 1;
      return original.apply(this, args);
    };
  }
}

/** Idle passes back to back: nothing pulled, nothing written. */
async function mesurerPassesAuRepos(
  passes: number,
): Promise<{ msParPasse: number; lecturesParPasse: number }> {
  await tirerEtAppliquerMutations();
  const lectures = requetesIdb;
  const debut = performance.now();
  for (let i = 0; i < passes; i++) await tirerEtAppliquerMutations();
  return {
    msParPasse: (performance.now() - debut) / passes,
    lecturesParPasse: (requetesIdb - lectures) / passes,
  };
}

Object.assign(window, {
  bancEquipe: {
    preparer,
    mesurerPublication,
    mesurerLot,
    mesurerPassesAuRepos,
    basculer: () => basculerPartageWifi('proprietaire'),
    publications: () => publications,
  },
});
