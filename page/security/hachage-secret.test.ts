import { describe, expect, it } from 'vitest';
import {
  ITERATIONS_SECRET,
  deriverPbkdf2Sha256,
  depuisHex,
  hacherSecret,
  nouveauSel,
  pbkdf2JavaScript,
  versHex,
} from './hachage-secret';
import { pbkdf2Sha256Wasm } from './pbkdf2-wasm';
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

type Derivation = (
  secret: Uint8Array<ArrayBuffer>,
  sel: Uint8Array<ArrayBuffer>,
  c: number,
  octets: number,
) => Promise<Uint8Array | null>;

const sansAttente = () => Promise.resolve();

describe('secret hashing', () => {
  it.each<[string, Derivation]>([
    ['Web Crypto', (s, sel, c, n) => deriverPbkdf2Sha256(s, sel, c, n, webCrypto)],
    ['the default without Web Crypto', (s, sel, c, n) => deriverPbkdf2Sha256(s, sel, c, n, null)],
    ['WebAssembly', (s, sel, c, n) => pbkdf2Sha256Wasm(s, sel, c, n)],
    ['JavaScript', pbkdf2JavaScript],
  ])('derives the known PBKDF2-HMAC-SHA-256 vectors with %s', async (_nom, deriver) => {
    for (const v of vecteurs) {
      const octets = await deriver(v.secret, v.sel, v.c, v.octets);
      expect(octets && versHex(octets)).toBe(v.attendu);
    }
  });

  it.each([
    ['a key longer than one SHA-256 block', 'k'.repeat(65), 'sel'],
    ['a key of exactly one block', 'k'.repeat(64), 'sel'],
    ['a salt that fills the padding block', '123456', 's'.repeat(52)],
    ['a salt longer than one block', '123456', 's'.repeat(130)],
  ])('WebAssembly agrees with Web Crypto on %s', async (_cas, secret, sel) => {
    const attendu = await deriverPbkdf2Sha256(utf8(secret), utf8(sel), 3, 32, webCrypto);
    expect(await pbkdf2Sha256Wasm(utf8(secret), utf8(sel), 3, 32)).toEqual(attendu);
  });

  it('gives the browser a turn between slices of rounds and still derives the right bytes', async () => {
    let horloge = 0;
    let tours = 0;
    const obtenu = await pbkdf2Sha256Wasm(
      utf8('123456'),
      utf8('sel-de-test'),
      50_000,
      32,
      () => {
        tours++;
        return Promise.resolve();
      },
      // Every slice seems to take 16 ms, twice a frame's budget: the slices must shrink.
      () => (horloge += 16),
    );
    expect(tours).toBeGreaterThan(50);
    expect(obtenu).toEqual(
      await deriverPbkdf2Sha256(utf8('123456'), utf8('sel-de-test'), 50_000, 32, webCrypto),
    );
  });

  it('keeps two derivations started together apart', async () => {
    const [a, b] = await Promise.all([
      pbkdf2Sha256Wasm(utf8('111111'), utf8('sel-a'), 5000, 32, sansAttente),
      pbkdf2Sha256Wasm(utf8('222222'), utf8('sel-b'), 5000, 32, sansAttente),
    ]);
    expect(a).toEqual(await deriverPbkdf2Sha256(utf8('111111'), utf8('sel-a'), 5000, 32, webCrypto));
    expect(b).toEqual(await deriverPbkdf2Sha256(utf8('222222'), utf8('sel-b'), 5000, 32, webCrypto));
  });

  it('hands a secret too long for the module back to the JavaScript implementation', async () => {
    expect(await pbkdf2Sha256Wasm(utf8('x'.repeat(5000)), utf8('sel'), 1, 32)).toBeNull();
    const long = utf8('x'.repeat(5000));
    expect(await deriverPbkdf2Sha256(long, utf8('sel'), 2, 32, null)).toEqual(
      await deriverPbkdf2Sha256(long, utf8('sel'), 2, 32, webCrypto),
    );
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
