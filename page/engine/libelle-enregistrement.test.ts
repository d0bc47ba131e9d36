import { describe, expect, it } from 'vitest';
import { MODULES } from '../definition';
import { completerCalcules } from './enveloppe';
import { libelleEnregistrement } from './libelle-enregistrement';

describe('libelleEnregistrement', () => {
  it.each([
    ['a listed key wins over key order', { code_x: 'C-1', designation: ' Stylos ', id: 'i' }, 'Stylos'],
    ['listed keys in their own order', { numero: 'N-9', nom_complet: 'Awa', id: 'i' }, 'Awa'],
    ['a blank listed key is skipped', { designation: '  ', reference_mvt: 'CAI-1', id: 'i' }, 'CAI-1'],
    [
      'first numero/reference/code key in record order',
      { ref: 'x', code_b: '', reference_a: 7, id: 'i' },
      '7',
    ],
    ['a key merely containing "code" does not count', { le_code: 'X', id: 'abc' }, 'abc'],
    ['otherwise the id', { titre: 'T', id: 'ex-module1-1' }, 'ex-module1-1'],
    ['null values are missing', { designation: null, code_a: null, id: 'z' }, 'z'],
  ])('%s', (_cas, enregistrement, attendu) => {
    expect(libelleEnregistrement(enregistrement)).toBe(attendu);
  });

  it("names each module's example rows by their identifying field", () => {
    const premiers = MODULES.map((m) => libelleEnregistrement(completerCalcules(m, m.exemples[0] ?? {})));
    expect(premiers).toEqual([
      'MAT-BAC-001',
      'REV-BAC-101',
      'ANN-BAC-201',
      'CNV-BAC-301',
      MODULES[4]?.exemples[0]?.['designation'],
    ]);
  });
});
