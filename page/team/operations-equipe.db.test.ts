import 'fake-indexeddb/auto';
import { beforeEach, expect, it } from 'vitest';
import { fermerBase } from '../engine/base/base-dorven';
import { ouvrirBaseDeTest } from '../engine/base/base-de-test';
import { lireJournal } from '../engine/base/journal';
import {
  basculerActivationCompte,
  creerCollaborateur,
  lireComptes,
  revoquerAppareil,
  verifierCodeInvitation,
} from './operations-equipe';
import { etatSynchro } from './synchronisation';

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
});

it('journals each team operation under its own code, author, target and details', async () => {
  const creation = await creerCollaborateur(
    {
      nom: 'Awa Tuteur',
      identifiant: ' Tuteur1 ',
      motDePasse: 'secret',
      pin: '123456',
      role: 'operateur',
      telephone: '',
    },
    'awa',
  );
  const code = etatSynchro().invitationCourante?.code ?? '';
  expect(creation).toEqual({
    ok: true,
    message: `Collaborateur créé (premier accès protégé). Invitation ${code} valable 15 minutes prête.`,
  });
  const compte = (await lireComptes()).find((c) => c.identifiant === 'tuteur1');
  if (!compte) throw new Error('compte attendu');

  expect((await basculerActivationCompte(compte, 'awa')).message).toBe(
    'Accès de tuteur1 révoqué immédiatement.',
  );
  expect((await basculerActivationCompte(compte, 'awa')).message).toBe('Compte tuteur1 réactivé.');
  expect((await revoquerAppareil('ab'.repeat(32), 'tuteur1 (Chrome Android)', 'awa')).message).toBe(
    'Appareil « tuteur1 (Chrome Android) » déconnecté et révoqué immédiatement.',
  );
  expect((await verifierCodeInvitation(code)).message).toBe(
    `Invitation ${code} vérifiée et validée pour Awa Tuteur (tuteur1). Ce collaborateur peut se connecter.`,
  );

  expect((await lireJournal()).map((e) => [e.utilisateur, e.action, e.cible, e.details])).toEqual([
    ['awa', 'AJOUT_COLLABORATEUR', 'tuteur1', 'operateur'],
    ['awa', 'REVOCATION_COLLAB', 'tuteur1', 'operateur'],
    ['awa', 'REACTIVATION_COLLAB', 'tuteur1', 'operateur'],
    ['awa', 'REVOCATION_APPAREIL_WIFI', 'tuteur1 (Chrome Android)', 'ababababab'],
    ['tuteur1', 'INVITATION_VALIDEE', code, '15min_ok'],
  ]);
});
