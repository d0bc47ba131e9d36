import { describe, expect, it, vi } from 'vitest';
import {
  ITERATIONS_SECRET,
  deriverPbkdf2Sha256,
  deriverPlusieurs,
  depuisHex,
  hacherPlusieurs,
  hacherSecret,
  nouveauSel,
  pbkdf2JavaScript,
  versHex,
} from './hachage-secret';
import { pbkdf2Sha256Wasm, pbkdf2Sha256WasmPlusieurs, type VariantePbkdf2 } from './pbkdf2-wasm';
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
    ['WebAssembly', (s, sel, c, n) => pbkdf2Sha256Wasm(s, sel, c, n, { variante: 'scalaire' })],
    // A 64-byte derivation is two blocks: two lanes of the four, the other two unused.
    ['WebAssembly SIMD', (s, sel, c, n) => pbkdf2Sha256Wasm(s, sel, c, n, { variante: 'simd' })],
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

  // Different secrets, salts and lengths in one call: a lane must never see another lane's bytes. Three 32-byte
  // derivations plus one of 40 (two blocks) make five blocks: a full group of four, then one alone.
  const lot = [
    { secret: utf8('111111'), sel: depuisHex('00112233445566778899aabbccddeeff'), octets: 32 },
    { secret: utf8('initial1'), sel: utf8('NaCl'), octets: 40 },
    { secret: utf8('k'.repeat(65)), sel: utf8('s'.repeat(52)), octets: 32 },
    { secret: utf8('pé😀ss'), sel: utf8('s'.repeat(130)), octets: 20 },
  ];
  it.each<[VariantePbkdf2, number]>([
    ['simd', 1],
    ['simd', 2],
    ['simd', 3],
    ['simd', 4],
    ['scalaire', 4],
  ])('WebAssembly (%s) derives %i requests asked together as Web Crypto does each', async (variante, n) => {
    const demandes = lot.slice(0, n);
    const attendus = await Promise.all(
      demandes.map((d) => deriverPbkdf2Sha256(d.secret, d.sel, 1000, d.octets, webCrypto)),
    );
    expect(await pbkdf2Sha256WasmPlusieurs(demandes, 1000, { variante, ceder: sansAttente })).toEqual(
      attendus,
    );
  });

  it.each([
    [true, 'function'],
    [false, 'undefined'],
  ])(
    'loads the four-lane module where the engine validates SIMD (%s), else the scalar one',
    async (simd, typeQuatreVoies) => {
      vi.resetModules();
      const valider = vi.spyOn(WebAssembly, 'validate').mockReturnValue(simd);
      try {
        const wasm = await import('./pbkdf2-wasm');
        expect(typeof (await wasm.chargerPbkdf2Wasm())?.tours_suivants_4).toBe(typeQuatreVoies);
        const attendus = await Promise.all(
          lot.map((d) => deriverPbkdf2Sha256(d.secret, d.sel, 1000, d.octets, webCrypto)),
        );
        expect(await wasm.pbkdf2Sha256WasmPlusieurs(lot, 1000, { ceder: sansAttente })).toEqual(attendus);
      } finally {
        valider.mockRestore();
      }
    },
  );

  it('hashes the four secrets of a first access at 600,000 iterations in one call, as Web Crypto does', async () => {
    const secrets = [
      { secret: '123456', selHex: '000102030405060708090a0b0c0d0e0f' },
      { secret: 'initial1', selHex: '000102030405060708090a0b0c0d0e0f' },
      { secret: '222222', selHex: 'f0e0d0c0b0a090807060504030201000' },
      { secret: 'personnel2', selHex: 'f0e0d0c0b0a090807060504030201000' },
    ];
    const attendus = await hacherPlusieurs(secrets, ITERATIONS_SECRET, webCrypto);
    expect(attendus[0]).toBe('93922e39f17be3ac82ee49e41b689b2f825ffcb9b18c64406350c92b4fa3c59c');
    expect(await hacherPlusieurs(secrets, ITERATIONS_SECRET, null)).toEqual(attendus);
  });

  it.each<[VariantePbkdf2, number]>([
    ['scalaire', 1],
    ['simd', 2],
  ])(
    'gives the browser a turn between slices of rounds and still derives the right bytes (%s, %i at once)',
    async (variante, n) => {
      let horloge = 0;
      let tours = 0;
      const demandes = [utf8('123456'), utf8('654321')]
        .slice(0, n)
        .map((secret) => ({ secret, sel: utf8('sel-de-test'), octets: 32 }));
      const obtenus = await pbkdf2Sha256WasmPlusieurs(demandes, 50_000, {
        variante,
        ceder: () => {
          tours++;
          return Promise.resolve();
        },
        // Every slice seems to take 16 ms, twice a frame's budget: the slices must shrink.
        maintenant: () => (horloge += 16),
      });
      expect(tours).toBeGreaterThan(50);
      expect(obtenus).toEqual(
        await Promise.all(demandes.map((d) => deriverPbkdf2Sha256(d.secret, d.sel, 50_000, 32, webCrypto))),
      );
    },
  );

  it('keeps two derivations started together apart', async () => {
    const [a, b] = await Promise.all([
      pbkdf2Sha256Wasm(utf8('111111'), utf8('sel-a'), 5000, 32, { ceder: sansAttente }),
      pbkdf2Sha256WasmPlusieurs(
        [
          { secret: utf8('222222'), sel: utf8('sel-b'), octets: 32 },
          { secret: utf8('333333'), sel: utf8('sel-c'), octets: 32 },
        ],
        5000,
        { ceder: sansAttente },
      ),
    ]);
    expect(a).toEqual(await deriverPbkdf2Sha256(utf8('111111'), utf8('sel-a'), 5000, 32, webCrypto));
    expect(b).toEqual([
      await deriverPbkdf2Sha256(utf8('222222'), utf8('sel-b'), 5000, 32, webCrypto),
      await deriverPbkdf2Sha256(utf8('333333'), utf8('sel-c'), 5000, 32, webCrypto),
    ]);
  });

  it('hands a secret too long for the module back to the JavaScript implementation', async () => {
    expect(await pbkdf2Sha256Wasm(utf8('x'.repeat(5000)), utf8('sel'), 1, 32)).toBeNull();
    // Asked with others, only the one that does not fit goes to JavaScript.
    const demandes = [utf8('x'.repeat(5000)), utf8('123456')].map((secret) => ({
      secret,
      sel: utf8('sel'),
      octets: 32,
    }));
    expect(await deriverPlusieurs(demandes, 2, null)).toEqual(await deriverPlusieurs(demandes, 2, webCrypto));
  });

  it('hashes a six-digit PIN at 600,000 iterations identically on both paths', async () => {
    const sel = '000102030405060708090a0b0c0d0e0f';
    const attendu = '93922e39f17be3ac82ee49e41b689b2f825ffcb9b18c64406350c92b4fa3c59c';
    expect(await hacherSecret('123456', sel)).toBe(attendu);
    expect(await hacherSecret('123456', sel, ITERATIONS_SECRET, null)).toBe(attendu);
    // The module for engines without SIMD, which the default above does not load here.
    const scalaire = await pbkdf2Sha256Wasm(utf8('123456'), depuisHex(sel), ITERATIONS_SECRET, 32, {
      variante: 'scalaire',
    });
    expect(scalaire && versHex(scalaire)).toBe(attendu);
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
