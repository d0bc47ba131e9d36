import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { base, fermerBase } from '../engine/base/base-dorven';
import { ouvrirBaseDeTest } from '../engine/base/base-de-test';
import { lireEnregistrements } from '../engine/base/enregistrements';
import { lireJournal } from '../engine/base/journal';
import { lireLot } from '../engine/base/lot-tire';
import { lireTombstones } from '../engine/base/tombstones';
import type { Enregistrement } from '../engine/types';
import {
  creerSynchro,
  partageDemarre,
  suppression,
  T,
  upsert,
  URL_BASE,
  type Mutation,
} from './hote-synchro-de-test';
import { baseSynchroStockee } from './base-synchro';

const ids = async () => (await lireEnregistrements(T)).map((e) => e.id);

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
});

afterEach(() => {
  delete (globalThis as Record<string, unknown>).__DORVEN_INVOKE__;
});

/** Makes the first write of the record `id` into the table fail, as a database error would. */
function echecUneFois(id: string) {
  let echoue = false;
  base()
    .tableModule(T)
    .hook('creating', (_cle, objet) => {
      if (!echoue && (objet as Enregistrement).id === id) {
        echoue = true;
        throw new Error('disque plein');
      }
    });
}

describe('pulled changes are never lost', () => {
  it('keeps the failed change and the ones after it stored, and applies them before asking for more', async () => {
    const { h, synchro } = await partageDemarre();
    echecUneFois('b');
    h.reponses.push({ mutations: [upsert('a'), upsert('b'), upsert('c')] });
    await synchro.tirerEtAppliquer();
    expect(await ids()).toEqual(['a']);
    expect(
      (await lireLot())
        .filter((e) => !e.traite)
        .map((e) => (e.mutation as { record: { id: string } }).record.id),
    ).toEqual(['b', 'c']);

    h.reponses.push({ mutations: [upsert('d')] });
    await synchro.tirerEtAppliquer();
    expect(h.presentsAuTirage.at(-1)).toEqual(['a', 'b', 'c']);
    expect(await ids()).toEqual(['a', 'b', 'c', 'd']);
  });

  it('leaves a record upserted then deleted in one batch deleted, with one marker', async () => {
    const { h, synchro } = await partageDemarre();
    h.accepter(upsert('x'), suppression('x'));
    await synchro.tirerEtAppliquer();
    expect(await lireEnregistrements(T)).toEqual([]);
    expect((await lireTombstones()).filter((m) => m.id === 'x')).toHaveLength(1);
    expect(synchro.lireEtat().changementsAppliques).toBe(2);
  });

  it('sets aside a change for a table that does not exist, with its reason, and applies the rest', async () => {
    const { h, hote, synchro } = await partageDemarre();
    h.publicationRefusee = true;
    h.accepter(upsert('a', {}, 'clients'), upsert('b'));
    await synchro.tirerEtAppliquer();
    expect(await ids()).toEqual(['b']);
    expect(synchro.lireEtat().ecartes.map((e) => e.raison)).toEqual(['Table inconnue : clients.']);
    // Handed out again to a restarted page, before any acknowledgement: it is not set aside a second time.
    const relancee = creerSynchro(hote);
    await relancee.charger();
    await relancee.tirerEtAppliquer();
    expect(h.tirages).toEqual([undefined, undefined]);
    expect(relancee.lireEtat().ecartes).toHaveLength(1);
  });

  it('sets aside a change whose write fails three times instead of blocking the queue', async () => {
    const { h, synchro } = await partageDemarre();
    base()
      .tableModule(T)
      .hook('creating', (_cle, objet) => {
        if ((objet as Enregistrement).id === 'b') throw new Error('refus');
      });
    h.reponses.push({ mutations: [upsert('b'), upsert('c')] });
    for (let i = 0; i < 3; i++) await synchro.tirerEtAppliquer();
    expect(await ids()).toEqual(['c']);
    expect(synchro.lireEtat().ecartes[0]?.raison).toContain('Écriture impossible');
  });

  it('stores the accounts and invitations the server changed', async () => {
    const { h, synchro } = await partageDemarre();
    h.reponses.push({
      comptes_maj: [{ id: 'c1', identifiant: 'tuteur1', premier_acces: false, actif: true }],
      invitations_maj: [{ code: '004217', statut: 'consomme', expire_le: '2026-11-21T08:30:30.123Z' }],
      sessions: [{ token: 't', identifiant: 'tuteur1' }],
      revision: 9,
    });
    await synchro.tirerEtAppliquer();
    expect(await base().comptes.get('c1')).toMatchObject({ premier_acces: false });
    expect(synchro.lireEtat().invitations[0]).toMatchObject({ code: '004217', statut: 'consomme' });
    expect(synchro.lireEtat().statut).toMatchObject({ revision: 9, sessions: [{ token: 't' }] });
  });

  it('keeps a revocation the owner made while a first access was on its way', async () => {
    const { h, synchro } = await partageDemarre();
    await base().comptes.put({
      id: 'c2',
      identifiant: 'tuteur2',
      actif: false,
      premier_acces: true,
      pin_hash_hex: 'p0',
    });
    h.reponses.push({
      comptes_maj: [
        { id: 'c2', identifiant: 'tuteur2', actif: true, premier_acces: false, pin_hash_hex: 'p1' },
      ],
      revision: 10,
    });
    await synchro.tirerEtAppliquer();
    expect(await base().comptes.get('c2')).toMatchObject({
      actif: false,
      premier_acces: false,
      pin_hash_hex: 'p1',
    });
  });
});

describe('acknowledged pulls', () => {
  it('acknowledges a stored batch on the next pull and the applied one on the publication', async () => {
    const { h, synchro } = await partageDemarre();
    h.accepter(upsert('a'), upsert('b'));
    const revisionLot = h.revision;
    await synchro.tirerEtAppliquer();
    expect(h.tirages).toEqual([undefined]);
    expect(h.publications).toEqual([revisionLot]);
    await synchro.tirerEtAppliquer();
    expect(h.tirages).toEqual([undefined, revisionLot]);
    expect(h.enAttente).toEqual([]);
    // Once the host confirmed it dropped them, the handled changes are forgotten too.
    await synchro.tirerEtAppliquer();
    expect(await lireLot()).toEqual([]);
  });

  it('applies a batch handed out again only once: no second version, no second journal entry', async () => {
    const { h, hote, synchro } = await partageDemarre();
    h.publicationRefusee = true;
    h.accepter(upsert('a', { montant: 1 }), upsert('a', { montant: 2 }), upsert('b'), suppression('b'));
    await synchro.tirerEtAppliquer();
    const apres = { fiches: await lireEnregistrements(T), journal: (await lireJournal()).length };
    expect(apres.fiches).toEqual([
      expect.objectContaining({ id: 'a', montant: 2, version_enregistrement: 2 }),
    ]);

    // The page starts again before anything was acknowledged: the host hands the whole batch out again.
    expect(h.enAttente).toHaveLength(4);
    const relancee = creerSynchro(hote);
    await relancee.charger();
    await relancee.tirerEtAppliquer();
    expect(h.tirages.at(-1)).toBeUndefined();
    expect(await lireEnregistrements(T)).toEqual(apres.fiches);
    expect((await lireJournal()).length).toBe(apres.journal);
    expect((await lireTombstones()).filter((m) => m.id === 'b')).toHaveLength(1);
    expect(relancee.lireEtat().changementsAppliques).toBe(0);
  });

  it('writes a change once when the page closed between its write and its handled mark', async () => {
    const { h, hote } = await partageDemarre();
    h.publicationRefusee = true;
    h.accepter(upsert('a'), suppression('a'), upsert('b'));
    const stockee = baseSynchroStockee();
    let fermee = false;
    const synchro = creerSynchro(hote, undefined, {
      ...stockee,
      // The page closes right after writing the delete: its mark is never stored.
      marquerTraite: async (element) => {
        if ((element.mutation as Mutation).type === 'delete' || fermee) {
          fermee = true;
          throw new Error('page fermée');
        }
        await stockee.marquerTraite(element);
      },
    });
    await synchro.charger();
    await synchro.tirerEtAppliquer();
    expect(await ids()).toEqual([]);
    const journal = (await lireJournal()).length;
    expect((await lireJournal()).map((e) => e.action)).toEqual([
      'DEMARRAGE_WIFI_LOCAL',
      'CREATION',
      'SUPPRESSION_GROUPEE',
    ]);

    const relancee = creerSynchro(hote);
    await relancee.charger();
    await relancee.tirerEtAppliquer();
    expect(await ids()).toEqual(['b']);
    expect((await lireJournal()).map((e) => e.action).slice(journal - 1)).toEqual([
      'SUPPRESSION_GROUPEE',
      'CREATION',
    ]);
  });

  it('works against a host that ignores acknowledgements, through the real command bridge', async () => {
    const recus: [string, Record<string, unknown>][] = [];
    const file: Mutation[] = [upsert('a')];
    (globalThis as Record<string, unknown>).__DORVEN_INVOKE__ = async (
      commande: string,
      args: Record<string, unknown>,
    ) => {
      recus.push([commande, args]);
      if (commande === 'demarrer_serveur_wifi') {
        return JSON.stringify({ actif: true, url_base: URL_BASE, sessions: [], revision: 1 });
      }
      if (commande === 'tirer_mutations_wifi') {
        return JSON.stringify({ mutations: file.splice(0), revision: 4, sessions: [] });
      }
      return JSON.stringify({ ok: true, revision: 5 });
    };
    const { hotePage } = await import('./synchronisation');
    const synchro = creerSynchro(hotePage);
    await synchro.basculerPartage('proprietaire');
    await synchro.tirerEtAppliquer();
    file.push(upsert('b'));
    await synchro.tirerEtAppliquer();
    expect(await ids()).toEqual(['a', 'b']);
    expect(recus.map(([c, a]) => [c, a.revision_recue])).toEqual([
      ['demarrer_serveur_wifi', undefined],
      ['tirer_mutations_wifi', undefined],
      ['maj_snapshot_wifi', 4],
      ['tirer_mutations_wifi', 4],
      ['maj_snapshot_wifi', 4],
    ]);
  });

  it('asks the database nothing on a pass that brings nothing', async () => {
    const { synchro } = await partageDemarre();
    await synchro.tirerEtAppliquer();
    await synchro.tirerEtAppliquer();
    let requetes = 0;
    const prototypes = [IDBObjectStore.prototype, IDBIndex.prototype] as unknown as Record<
      string,
      (...args: unknown[]) => unknown
    >[];
    const originaux = prototypes.map((p) => ({ ...p }));
    const noms = ['get', 'getAll', 'getAllKeys', 'count', 'openCursor', 'openKeyCursor', 'put', 'add'];
    for (const p of prototypes) {
      for (const nom of noms) {
        const original = p[nom];
        if (!original) continue;
        p[nom] = function (this: unknown, ...args: unknown[]) {
          requetes += 1;
          return original.apply(this, args);
        };
      }
    }
    try {
      for (let i = 0; i < 5; i++) await synchro.tirerEtAppliquer();
    } finally {
      prototypes.forEach((p, i) => {
        for (const nom of noms) if (originaux[i]?.[nom]) p[nom] = originaux[i][nom];
      });
    }
    expect(requetes).toBe(0);
  });
});
