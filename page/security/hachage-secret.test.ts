import { describe, expect, it } from 'vitest';
import {
  ITERATIONS_SECRET,
  deriverPbkdf2Sha256,
  depuisHex,
  hacherSecret,
  nouveauSel,
  versHex,
} from './hachage-secret';
import {
  filtrerPin,
  validerInitialisation,
  validerNouveauCollaborateur,
  validerPremierAcces,
  validerSaisieConnexion,
} from './regles-secrets';

const utf8 = (texte: string) => new TextEncoder().encode(texte);
const webCrypto = globalThis.crypto.subtle;

// Expected values from RFC 7914 section 11 and from Python's hashlib.pbkdf2_hmac.
const vecteurs = [
  {
    secret: utf8('passwd'),
    sel: utf8('salt'),
    c: 1,
    octets: 64,
    attendu:
      '55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783',
  },
  {
    secret: utf8('Password'),
    sel: utf8('NaCl'),
    c: 80000,
    octets: 64,
    attendu:
      '4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d',
  },
  {
    secret: utf8('pé😀ss'),
    sel: depuisHex('ffeeddccbbaa99887766554433221100'),
    c: 1000,
    octets: 32,
    attendu: 'bdfa629aec27bd735cf82088bb78ea71c0e79d63a36ec8c0249cc86f2d5e1e47',
  },
];

describe('secret hashing', () => {
  it.each([
    ['Web Crypto', webCrypto],
    ['pure fallback', null],
  ] as const)('derives the known PBKDF2-HMAC-SHA-256 vectors with %s', async (_nom, subtil) => {
    for (const v of vecteurs) {
      expect(versHex(await deriverPbkdf2Sha256(v.secret, v.sel, v.c, v.octets, subtil))).toBe(v.attendu);
    }
  });

  it('hashes a six-digit PIN at 600,000 iterations identically on both paths', async () => {
    const sel = '000102030405060708090a0b0c0d0e0f';
    const attendu = '93922e39f17be3ac82ee49e41b689b2f825ffcb9b18c64406350c92b4fa3c59c';
    expect(await hacherSecret('123456', sel)).toBe(attendu);
    expect(await hacherSecret('123456', sel, ITERATIONS_SECRET, null)).toBe(attendu);
  });

  it('draws 16-byte salts as 32 lower-case hex digits from the given random source', () => {
    expect(nouveauSel((n) => new Uint8Array(n).fill(0xab))).toBe('ab'.repeat(16));
    expect(nouveauSel()).toMatch(/^[0-9a-f]{32}$/);
    expect(nouveauSel()).not.toBe(nouveauSel());
  });

  it('refuses a malformed salt instead of hashing with the wrong bytes', async () => {
    await expect(hacherSecret('123456', 'xyz', 1)).rejects.toThrow();
  });
});

describe('rules on secrets', () => {
  it.each([
    ['12a4-56789', '124567'],
    ['١٢٣ 987654', '987654'],
    ['', ''],
  ])('keeps only the first six ASCII digits of %j', (saisie, attendu) => {
    expect(filtrerPin(saisie)).toBe(attendu);
  });

  it.each([
    [{ identifiant: '  ', pin: '123456' }, "L'identifiant Propriétaire est obligatoire."],
    [{ identifiant: 'Awa', pin: '12345' }, 'Le code PIN doit comporter exactement 6 chiffres.'],
    [{ identifiant: 'Awa', pin: '123456' }, ''],
  ])('initialisation %j -> %j', (saisie, message) => {
    expect(validerInitialisation(saisie).message).toBe(message);
  });

  it.each([
    [{ identifiant: '', pin: '' }, 'Sélectionnez ou saisissez votre identifiant.'],
    [{ identifiant: 'awa', pin: '12 456' }, 'Saisissez votre code PIN personnel à 6 chiffres.'],
    [{ identifiant: 'awa', pin: '123456' }, ''],
  ])('lock screen %j -> %j', (saisie, message) => {
    expect(validerSaisieConnexion(saisie).message).toBe(message);
  });

  const complet =
    "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
  it.each([
    [{ nomComplet: '', identifiant: 'tuteur', motDePasse: 'abcdef', pin: '111111' }, complet],
    [{ nomComplet: 'M. Tuteur', identifiant: 'tuteur', motDePasse: 'abcde', pin: '111111' }, complet],
    [{ nomComplet: 'M. Tuteur', identifiant: 'tuteur', motDePasse: 'abcdef', pin: '11111a' }, complet],
    [
      { nomComplet: 'M. Tuteur', identifiant: ' AWA ', motDePasse: 'abcdef', pin: '111111' },
      'Cet identifiant existe déjà sur cet appareil.',
    ],
    [{ nomComplet: 'M. Tuteur', identifiant: 'tuteur', motDePasse: 'abcdef', pin: '111111' }, ''],
  ])('new collaborator %j -> %j', (saisie, message) => {
    expect(validerNouveauCollaborateur(saisie, ['Awa']).message).toBe(message);
  });

  const base = {
    motDePasseInitial: 'initial1',
    nouveauMotDePasse: 'nouveau1',
    confirmationMotDePasse: 'nouveau1',
    pinInitial: '111111',
    nouveauPin: '222222',
    confirmationPin: '222222',
  };
  it.each([
    [
      { nouveauMotDePasse: 'court', confirmationMotDePasse: 'court' },
      'Votre nouveau mot de passe personnel doit contenir au moins 6 caractères.',
    ],
    [{ confirmationMotDePasse: 'autre12' }, 'La confirmation du nouveau mot de passe ne correspond pas.'],
    [
      { nouveauMotDePasse: 'initial1', confirmationMotDePasse: 'initial1' },
      'Choisissez un mot de passe différent du mot de passe initial.',
    ],
    [
      { nouveauPin: '22222', confirmationPin: '22222' },
      'Votre nouveau PIN personnel doit comporter exactement 6 chiffres.',
    ],
    [{ confirmationPin: '333333' }, 'La confirmation du nouveau PIN ne correspond pas.'],
    [
      { nouveauPin: '111111', confirmationPin: '111111' },
      'Choisissez un PIN personnel différent du PIN initial.',
    ],
    [{}, ''],
  ])('first access %j -> %j', (changement, message) => {
    expect(validerPremierAcces({ ...base, ...changement }).message).toBe(message);
  });
});
