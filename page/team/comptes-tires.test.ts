import { describe, expect, it } from 'vitest';
import { comptesAStocker } from './comptes-tires';

const TEMPORAIRE = { sel_hex: 's0', pin_hash_hex: 'p0', mot_de_passe_hash_hex: 'm0', premier_acces: true };
const CHOISI = { sel_hex: 's1', pin_hash_hex: 'p1', mot_de_passe_hash_hex: 'm1', premier_acces: false };

describe('accounts handed back by a pull', () => {
  it.each([
    [
      'a first access seen by the server brings its secrets, and nothing else',
      { id: 'c1', role: 'operateur', actif: true, ...TEMPORAIRE },
      { id: 'c1', role: 'lecteur', actif: true, ...CHOISI },
      [{ id: 'c1', role: 'operateur', actif: true, ...CHOISI }],
    ],
    [
      'an account the owner revoked meanwhile stays revoked, with the secrets chosen',
      { id: 'c1', actif: false, ...TEMPORAIRE },
      { id: 'c1', actif: true, ...CHOISI },
      [{ id: 'c1', actif: false, ...CHOISI }],
    ],
    [
      'a revocation after the first access is not undone by an older copy',
      { id: 'c1', actif: false, ...CHOISI },
      { id: 'c1', actif: true, ...CHOISI },
      [],
    ],
    [
      'a copy from before the first access changes nothing',
      { id: 'c1', actif: true, nom_complet: 'Nouveau nom', ...TEMPORAIRE },
      { id: 'c1', actif: true, nom_complet: 'Ancien nom', ...TEMPORAIRE },
      [],
    ],
  ])('%s', (_cas, stocke, tire, attendu) => {
    expect(comptesAStocker([stocke], [tire])).toEqual(attendu);
  });

  it('stores an account this page does not hold as it was pulled', () => {
    const tire = { id: 'c2', identifiant: 'tuteur2', actif: true, ...CHOISI };
    expect(comptesAStocker([{ id: 'c1', actif: true, ...TEMPORAIRE }], [tire])).toEqual([tire]);
  });
});
