import { describe, expect, it } from 'vitest';
import {
  ajouterInvitation,
  codeInvitation,
  genererInvitation,
  heureLocale,
  messageInvitation,
  normaliserInvitations,
  validerInvitation,
  verifierCode,
  type Invitation,
} from './invitations';

const COMPTE = {
  id: 'c-1',
  identifiant: 'tuteur1',
  nom_complet: 'Awa Tuteur',
  telephone_whatsapp: '+242 06 11',
};
const DEBUT = new Date('2026-12-14T10:00:00.000Z');

function invitation(changements: Partial<Invitation> = {}): Invitation {
  return { ...genererInvitation(COMPTE, 'http://192.168.1.20:47820/', DEBUT, 123_456), ...changements };
}

describe('invitation codes', () => {
  it.each([
    [0, '000000'],
    [42, '000042'],
    [99_999, '099999'],
    [1_000_000, '000000'],
    [4_294_967_295, '967295'],
  ])('draw %i gives code %s', (tirage, code) => {
    expect(codeInvitation(tirage)).toBe(code);
  });

  it('builds a 15-minute invitation whose link has no doubled slash', () => {
    const inv = invitation();
    expect(inv).toMatchObject({
      code: '123456',
      lien_local: 'http://192.168.1.20:47820/rejoindre-equipe?invite=123456',
      expire_le: '2026-12-14T10:15:00.000Z',
      expire_le_ms: DEBUT.getTime() + 900_000,
      statut: 'active',
      telephone_whatsapp: '+242 06 11',
    });
  });

  it('keeps the 30 newest, newest first', () => {
    let liste: Invitation[] = [];
    for (let i = 0; i < 31; i++) liste = ajouterInvitation(liste, invitation({ code: codeInvitation(i) }));
    expect(liste).toHaveLength(30);
    expect(liste[0]?.code).toBe('000030');
    expect(liste.at(-1)?.code).toBe('000001');
  });

  it('reads stored lists at the edge, filling a missing instant from expire_le', () => {
    const { expire_le_ms: _ms, ...sansInstant } = invitation();
    const lus = normaliserInvitations([sansInstant, { code: '12' }, null, 'x']);
    expect(lus).toHaveLength(1);
    expect(lus[0]?.expire_le_ms).toBe(DEBUT.getTime() + 900_000);
    expect(normaliserInvitations('{}')).toEqual([]);
  });
});

describe('validerInvitation', () => {
  const apres = new Date(DEBUT.getTime() + 900_001);
  it.each([
    [
      'cancelled before anything else',
      { statut: 'annulee' },
      apres,
      '999999',
      'Cette invitation a été annulée.',
    ],
    ['used before expiry', { statut: 'consommee' }, apres, '999999', 'Cette invitation a déjà été utilisée.'],
    [
      'expiry before the code',
      {},
      apres,
      '999999',
      'Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.',
    ],
    ['a wrong code', {}, DEBUT, '123457', "Code d'invitation incorrect."],
    ['the server’s "consomme" is not the manual "consommee"', { statut: 'consomme' }, DEBUT, ' 123456 ', ''],
    ['exactly at expiry', {}, new Date(DEBUT.getTime() + 900_000), '123456', ''],
  ])('%s', (_cas, changements, maintenant, code, raison) => {
    expect(validerInvitation(invitation(changements), code, maintenant)).toEqual({
      valide: raison === '',
      raison,
    });
  });
});

describe('verifierCode', () => {
  it('accepts a code once, then answers that it was used', () => {
    const liste = [invitation()];
    const premier = verifierCode(liste, ' 123456 ', DEBUT);
    expect(premier).toMatchObject({
      ok: true,
      message:
        'Invitation 123456 vérifiée et validée pour Awa Tuteur (tuteur1). Ce collaborateur peut se connecter.',
    });
    if (!premier.ok) return;
    expect(premier.invitations[0]?.statut).toBe('consommee');
    expect(verifierCode(premier.invitations, '123456', DEBUT)).toEqual({
      ok: false,
      message: 'Cette invitation a déjà été utilisée.',
    });
  });

  it.each([
    ['12345', "Saisissez le code d'invitation à 6 chiffres."],
    ['12a456', "Saisissez le code d'invitation à 6 chiffres."],
    ['654321', "Aucun code d'invitation correspondant trouvé sur cet appareil maître."],
  ])('refuses %s', (code, message) => {
    expect(verifierCode([invitation()], code, DEBUT)).toEqual({ ok: false, message });
  });
});

describe('messageInvitation', () => {
  it('gives the eighteen lines with the link, the code and the local expiry time', () => {
    const inv = invitation();
    const lignes = messageInvitation('DORVEN Préparation Bac Pro', inv, 'Wi-Fi Équipe', 'Mme Owner').split(
      '\n',
    );
    expect(lignes).toHaveLength(18);
    expect(lignes[2]).toBe('Bonjour *Awa Tuteur*,');
    expect(lignes[4]).toBe('Votre accès collaborateur à *DORVEN Préparation Bac Pro* est prêt.');
    expect(lignes[7]).toBe(
      "Connectez votre appareil à Wi-Fi Équipe. L'appareil maître doit être allumé et le partage local actif.",
    );
    expect(lignes[10]).toBe(inv.lien_local);
    expect(lignes[11]).toBe("Code d'invitation : *123456*");
    expect(lignes[12]).toBe(
      `Valable jusqu'à *${heureLocale(inv.expire_le)}*, soit 15 minutes après sa génération.`,
    );
    expect(lignes[15]).toContain('votre identifiant *tuteur1*,');
    expect(lignes[17]).toBe('Si votre invitation a expiré, demandez-en une nouvelle à Mme Owner.');
  });

  it('names the team network when no Wi-Fi name is given', () => {
    expect(messageInvitation('A', invitation(), '  ', 'B').split('\n')[7]).toContain(
      "Connectez votre appareil à le réseau Wi-Fi de l'équipe.",
    );
  });

  it('writes the expiry as HH:MM local time', () => {
    const d = new Date(2026, 11, 14, 9, 5);
    expect(heureLocale(d.toISOString())).toBe('09:05');
  });
});
