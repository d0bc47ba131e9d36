import { describe, expect, it } from 'vitest';
import {
  controlerAvantSel,
  controlerAvecCompte,
  corpsConnexion,
  type CompteConnu,
  type SaisieConnexion,
} from './connexion';

const SAISIE: SaisieConnexion = {
  identifiant: ' Tuteur1 ',
  motDePasse: 'initial1',
  pin: '111111',
  nouveauMdp: 'personnel2',
  nouveauMdpConfirmation: 'personnel2',
  nouveauPin: '222222',
  nouveauPinConfirmation: '222222',
};
const PREMIER: CompteConnu = { selHex: '00', aMotDePasse: true, premierAcces: true };

describe('les contrôles de la connexion collaborateur, dans leur ordre', () => {
  it.each<[string, Partial<SaisieConnexion>, string | null]>([
    ['identifiant vide', { identifiant: '  ', pin: '' }, 'Saisissez votre identifiant collaborateur.'],
    ['PIN incomplet', { pin: '11111' }, 'Saisissez votre code PIN à 6 chiffres.'],
    ['tout est là', {}, null],
  ])('avant le sel : %s', (_cas, modif, message) => {
    expect(controlerAvantSel({ ...SAISIE, ...modif })).toBe(message);
  });

  it.each<[string, Partial<SaisieConnexion>, CompteConnu, string | null]>([
    [
      'mot de passe attendu et vide',
      { motDePasse: '', nouveauMdp: '' },
      PREMIER,
      'Saisissez votre mot de passe.',
    ],
    [
      'compte du propriétaire sans mot de passe',
      { motDePasse: '' },
      { selHex: '00', aMotDePasse: false, premierAcces: false },
      null,
    ],
    [
      'nouveau mot de passe trop court',
      { nouveauMdp: 'abc' },
      PREMIER,
      'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.',
    ],
    [
      'confirmation différente',
      { nouveauMdpConfirmation: 'autre12' },
      PREMIER,
      'La confirmation du nouveau mot de passe ne correspond pas.',
    ],
    [
      'nouveau mot de passe identique',
      { nouveauMdp: 'initial1', nouveauMdpConfirmation: 'initial1' },
      PREMIER,
      'Choisissez un mot de passe différent du mot de passe initial.',
    ],
    [
      'nouveau PIN incomplet',
      { nouveauPin: '22', nouveauPinConfirmation: '22' },
      PREMIER,
      'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.',
    ],
    [
      'confirmation du PIN différente',
      { nouveauPinConfirmation: '333333' },
      PREMIER,
      'La confirmation du nouveau PIN ne correspond pas.',
    ],
    [
      'nouveau PIN identique',
      { nouveauPin: '111111', nouveauPinConfirmation: '111111' },
      PREMIER,
      'Choisissez un PIN personnel différent du PIN initial.',
    ],
    ['premier accès complet', {}, PREMIER, null],
  ])('avec le compte : %s', (_cas, modif, compte, message) => {
    expect(controlerAvecCompte({ ...SAISIE, ...modif }, compte)).toBe(message);
  });
});

describe('la demande de connexion', () => {
  const demandes: number[] = [];
  const hacher = async (secrets: readonly { secret: string; selHex: string }[]) => {
    demandes.push(secrets.length);
    return secrets.map(({ secret, selHex }) => `h(${secret},${selHex})`);
  };

  it('ne porte que des empreintes ; au premier accès, un nouveau sel pour les deux nouveaux secrets', async () => {
    const corps = await corpsConnexion(SAISIE, PREMIER, '042517', 'Ordinateur Mac', hacher, () => 'ff');
    expect(corps).toEqual({
      identifiant: 'tuteur1',
      pin_hash_hex: 'h(111111,00)',
      mot_de_passe_hash_hex: 'h(initial1,00)',
      code_invite: '042517',
      nouveau_sel_hex: 'ff',
      nouveau_pin_hash_hex: 'h(222222,ff)',
      nouveau_mdp_hash_hex: 'h(personnel2,ff)',
      device_label: 'Ordinateur Mac',
    });
    expect(JSON.stringify(corps)).not.toMatch(/"(initial1|111111|personnel2|222222)"/);
    // All four asked at once, so that they can be computed together.
    expect(demandes.at(-1)).toBe(4);
  });

  it('un compte sans mot de passe envoie une empreinte de mot de passe vide', async () => {
    const corps = await corpsConnexion(
      { ...SAISIE, motDePasse: '' },
      { selHex: '00', aMotDePasse: false, premierAcces: false },
      '',
      'x',
      hacher,
      () => 'ff',
    );
    expect(corps).toMatchObject({ mot_de_passe_hash_hex: '', nouveau_sel_hex: '', nouveau_pin_hash_hex: '' });
  });
});
