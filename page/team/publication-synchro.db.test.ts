import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { fermerBase } from '../engine/base/base-dorven';
import { ouvrirBaseDeTest } from '../engine/base/base-de-test';
import { ecrireEnregistrement } from '../engine/base/enregistrements';
import { lireJournal } from '../engine/base/journal';
import { creerSynchro, hoteDeTest, partageDemarre, T, upsert, URL_BASE } from './hote-synchro-de-test';
import { baseSynchroStockee } from './base-synchro';
import { genererInvitation } from './invitations';

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
});

afterEach(() => {
  delete (globalThis as Record<string, unknown>).__DORVEN_INVOKE__;
});

describe('publication and the switch', () => {
  it('publishes only when something changed since the last publication', async () => {
    const { h, synchro } = await partageDemarre();
    await synchro.tirerEtAppliquer();
    await synchro.tirerEtAppliquer();
    expect(h.publications).toHaveLength(0);
    await ecrireEnregistrement(T, { montant: 5 }, 'proprietaire');
    await synchro.tirerEtAppliquer();
    await synchro.tirerEtAppliquer();
    expect(h.publications).toHaveLength(1);
    h.accepter(upsert('z'));
    await synchro.tirerEtAppliquer();
    expect(h.publications).toHaveLength(2);
  });

  it('never publishes last a snapshot read before a pulled batch was applied', async () => {
    const { h, hote } = hoteDeTest();
    const publiees: string[] = [];
    const suivi = {
      ...hote,
      majSnapshot: async (snapshot: string, revision: number | undefined) => {
        publiees.push(snapshot);
        return hote.majSnapshot(snapshot, revision);
      },
    };
    const stockee = baseSynchroStockee();
    // The first snapshot read after the start waits, already read, until released.
    let retenir = false;
    let signalerLu = (): void => undefined;
    const lu = new Promise<void>((r) => (signalerLu = r));
    let relacher = (): void => undefined;
    const lente = {
      ...stockee,
      construireSnapshot: async (invitations: Parameters<typeof stockee.construireSnapshot>[0]) => {
        const snapshot = await stockee.construireSnapshot(invitations);
        if (retenir) {
          retenir = false;
          signalerLu();
          await new Promise<void>((r) => (relacher = r));
        }
        return snapshot;
      },
    };
    const synchro = creerSynchro(suivi, { actif: false }, lente);
    await synchro.basculerPartage('proprietaire');

    // The owner's own edit publishes; meanwhile a collaborator's change is pulled, applied and published.
    await ecrireEnregistrement(T, { id: 'local', montant: 5 }, 'proprietaire');
    retenir = true;
    const lecturePrecoce = synchro.publier();
    await lu;
    h.accepter(upsert('a'));
    await synchro.tirerEtAppliquer();
    relacher();
    await lecturePrecoce;

    const derniere = JSON.parse(publiees.at(-1) ?? '{}') as { tables?: Record<string, { id: string }[]> };
    expect((derniere.tables?.[T] ?? []).map((e) => e.id).sort()).toEqual(['a', 'local']);
  });

  it('journals the start and the stop, and stops the pull timer', async () => {
    const { h, synchro, minuteur } = await partageDemarre();
    expect(minuteur.actif).toBe(true);
    expect(await synchro.basculerPartage('awa')).toBe(
      'Partage Wi-Fi local arrêté. Aucun appareil secondaire ne peut plus se connecter.',
    );
    expect(minuteur.actif).toBe(false);
    const avant = h.tirages.length;
    await synchro.tirerEtAppliquer();
    expect(h.tirages.length).toBe(avant);
    expect((await lireJournal()).map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
      ['proprietaire', 'DEMARRAGE_WIFI_LOCAL', URL_BASE, 'actif'],
      ['awa', 'ARRET_WIFI_LOCAL', 'serveur_lan', 'arrete'],
    ]);
  });

  it('re-bases the invitation on screen on the server address when sharing starts', async () => {
    const { hote } = hoteDeTest();
    const synchro = creerSynchro(hote);
    const invitation = genererInvitation(
      { id: 'c1', identifiant: 'tuteur1', nom_complet: 'Awa Tuteur' },
      'http://localhost:4173',
      new Date('2026-11-21T08:15:30.123Z'),
      4217,
    );
    synchro.definirInvitations([invitation], invitation);
    await synchro.basculerPartage('proprietaire');
    expect(synchro.lireEtat().invitationCourante?.lien_local).toBe(
      'http://127.0.0.1:47820/rejoindre-equipe?invite=004217',
    );
    // Only the invitation on screen: the list keeps its links.
    expect(synchro.lireEtat().invitations[0]?.lien_local).toBe(
      'http://localhost:4173/rejoindre-equipe?invite=004217',
    );
  });
});
