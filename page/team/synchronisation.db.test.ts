import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { base, fermerBase } from '../engine/base/base-dorven';
import { ouvrirBaseDeTest } from '../engine/base/base-de-test';
import { ecrireEnregistrement, lireEnregistrements } from '../engine/base/enregistrements';
import { lireLot } from '../engine/base/lot-tire';
import { lireTombstones } from '../engine/base/tombstones';
import type { Enregistrement } from '../engine/types';
import { importerPaquetSync, resoudreConflitSurMaitre } from './paquets';
import {
  arreterSynchro,
  basculerPartageWifi,
  chargerSynchro,
  etatSynchro,
  reporterConflits,
  tirerEtAppliquerMutations,
} from './synchronisation';

const T = 'budget_bac';

interface HoteFactice {
  reponses: unknown[];
  appels: string[];
  /** Ids present in the table each time the host was asked for more changes. */
  presentsAuTirage: string[][];
}

let hote: HoteFactice;

function upsert(id: string, autres: Record<string, unknown> = {}, table = T) {
  return {
    op_uuid: `op-${id}-${Math.random()}`,
    type: 'upsert',
    table,
    record: { id, montant: 10, ...autres },
    utilisateur: 'tuteur1',
  };
}

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
  arreterSynchro();
  fermerBase();
  await ouvrirBaseDeTest();
  hote = { reponses: [], appels: [], presentsAuTirage: [] };
  (globalThis as Record<string, unknown>).__DORVEN_INVOKE__ = async (commande: string) => {
    hote.appels.push(commande);
    if (commande === 'demarrer_serveur_wifi') {
      return JSON.stringify({
        actif: true,
        ip: '127.0.0.1',
        port: 47820,
        url_base: 'http://127.0.0.1:47820',
        sessions: [],
        revision: 1,
      });
    }
    if (commande === 'tirer_mutations_wifi') {
      hote.presentsAuTirage.push((await lireEnregistrements(T)).map((e) => e.id));
      return JSON.stringify(hote.reponses.shift() ?? { mutations: [], revision: 2 });
    }
    if (commande === 'maj_snapshot_wifi') return JSON.stringify({ ok: true, revision: 3 });
    return JSON.stringify({ actif: false });
  };
  expect(await basculerPartageWifi('proprietaire')).toContain(
    'Partage Wi-Fi local actif sur http://127.0.0.1:47820.',
  );
});

afterEach(() => {
  arreterSynchro();
  delete (globalThis as Record<string, unknown>).__DORVEN_INVOKE__;
  vi.useRealTimers();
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
    echecUneFois('b');
    hote.reponses.push({ mutations: [upsert('a'), upsert('b'), upsert('c')] });
    await tirerEtAppliquerMutations();
    expect((await lireEnregistrements(T)).map((e) => e.id)).toEqual(['a']);
    expect((await lireLot()).map((e) => (e.mutation as { record: { id: string } }).record.id)).toEqual([
      'b',
      'c',
    ]);

    hote.reponses.push({ mutations: [upsert('d')] });
    await tirerEtAppliquerMutations();
    expect(hote.presentsAuTirage.at(-1)).toEqual(['a', 'b', 'c']);
    expect((await lireEnregistrements(T)).map((e) => e.id)).toEqual(['a', 'b', 'c', 'd']);
    expect(await lireLot()).toEqual([]);
  });

  it('leaves a record upserted then deleted in one batch deleted, with one marker', async () => {
    hote.reponses.push({
      mutations: [
        upsert('x'),
        { op_uuid: 'op-del', type: 'delete', table: T, id: 'x', utilisateur: 'tuteur1' },
      ],
    });
    await tirerEtAppliquerMutations();
    expect(await lireEnregistrements(T)).toEqual([]);
    expect((await lireTombstones()).filter((m) => m.id === 'x')).toHaveLength(1);
    expect(etatSynchro().changementsAppliques).toBe(2);
  });

  it('sets aside a change for a table that does not exist, with its reason, and applies the rest', async () => {
    hote.reponses.push({ mutations: [upsert('a', {}, 'clients'), upsert('b')] });
    await tirerEtAppliquerMutations();
    expect((await lireEnregistrements(T)).map((e) => e.id)).toEqual(['b']);
    expect(etatSynchro().ecartes.map((e) => e.raison)).toEqual(['Table inconnue : clients.']);
    expect(await lireLot()).toEqual([]);
  });

  it('sets aside a change whose write fails three times instead of blocking the queue', async () => {
    base()
      .tableModule(T)
      .hook('creating', (_cle, objet) => {
        if ((objet as Enregistrement).id === 'b') throw new Error('refus');
      });
    hote.reponses.push({ mutations: [upsert('b'), upsert('c')] });
    for (let i = 0; i < 3; i++) await tirerEtAppliquerMutations();
    expect((await lireEnregistrements(T)).map((e) => e.id)).toEqual(['c']);
    expect(etatSynchro().ecartes[0]?.raison).toContain('Écriture impossible');
  });

  it('stores the accounts and invitations the server changed', async () => {
    hote.reponses.push({
      mutations: [],
      comptes_maj: [{ id: 'c1', identifiant: 'tuteur1', premier_acces: false, actif: true }],
      invitations_maj: [{ code: '004217', statut: 'consomme', expire_le: '2026-11-21T08:30:30.123Z' }],
      sessions: [{ token: 't', identifiant: 'tuteur1' }],
      revision: 9,
    });
    await tirerEtAppliquerMutations();
    expect(await base().comptes.get('c1')).toMatchObject({ premier_acces: false });
    expect(etatSynchro().invitations[0]).toMatchObject({ code: '004217', statut: 'consomme' });
    expect(etatSynchro().statut).toMatchObject({ revision: 9, sessions: [{ token: 't' }] });
  });
});

describe('publication', () => {
  it('publishes only when something changed since the last publication', async () => {
    const publications = () => hote.appels.filter((a) => a === 'maj_snapshot_wifi').length;
    await tirerEtAppliquerMutations();
    await tirerEtAppliquerMutations();
    expect(publications()).toBe(0);
    await ecrireEnregistrement(T, { montant: 5 }, 'proprietaire');
    await tirerEtAppliquerMutations();
    await tirerEtAppliquerMutations();
    expect(publications()).toBe(1);
    hote.reponses.push({ mutations: [upsert('z')] });
    await tirerEtAppliquerMutations();
    expect(publications()).toBe(2);
  });

  it('stops pulling once sharing is switched off', async () => {
    expect(await basculerPartageWifi('proprietaire')).toBe(
      'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
    );
    const avant = hote.appels.length;
    await tirerEtAppliquerMutations();
    expect(hote.appels.length).toBe(avant);
  });
});

describe('packages and conflicts', () => {
  const paquet = (version: number, montant: number) =>
    JSON.stringify({
      tables: {
        [T]: [{ id: 'a', version_enregistrement: version, op_uuid: 'p', montant, est_formation: false }],
      },
    });

  it('answers with the counts, keeps conflicts after "Reporter" and a reload, and resolves them', async () => {
    expect(await importerPaquetSync('{}', 'proprietaire')).toBe(
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
    expect(await importerPaquetSync('[1,2', 'proprietaire')).toBe('Fichier de synchronisation invalide.');
    expect(await importerPaquetSync(paquet(1, 10), 'proprietaire')).toContain('1 ajouté(s)');
    expect(await importerPaquetSync(paquet(1, 99), 'proprietaire')).toContain('1 conflit(s) à arbitrer.');

    reporterConflits();
    arreterSynchro();
    await chargerSynchro();
    expect(etatSynchro().conflits).toHaveLength(1);
    expect(etatSynchro().dialogueConflits).toBe(true);

    const conflit = etatSynchro().conflits[0];
    if (!conflit) throw new Error('conflit attendu');
    expect(await resoudreConflitSurMaitre(conflit, 'distant', 'proprietaire')).toBe(
      'Conflit résolu sur a (version distante appliquée).',
    );
    expect(await lireEnregistrements(T)).toEqual([
      expect.objectContaining({ montant: 99, version_enregistrement: 2 }),
    ]);
    expect(etatSynchro().conflits).toEqual([]);
  });
});
