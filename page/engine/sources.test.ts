import { afterEach, describe, expect, it, vi } from 'vitest';
import { uuidAleatoire, uuidDepuisOctets } from './sources';

const octets = (f: (i: number) => number) => Uint8Array.from({ length: 16 }, (_, i) => f(i));

describe('UUID built from random bytes', () => {
  it.each([
    ['all zero bits', octets(() => 0x00), '00000000-0000-4000-8000-000000000000'],
    ['all one bits', octets(() => 0xff), 'ffffffff-ffff-4fff-bfff-ffffffffffff'],
    ['counting bytes', octets((i) => i), '00010203-0405-4607-8809-0a0b0c0d0e0f'],
    [
      'bytes 6 and 8 carrying other bits',
      octets((i) => (i === 6 ? 0xa5 : i === 8 ? 0x5a : 0x11)),
      '11111111-1111-4511-9a11-111111111111',
    ],
  ])('%s keeps the random bits and sets version 4 and variant 10', (_cas, aleatoires, attendu) => {
    expect(uuidDepuisOctets(aleatoires)).toBe(attendu);
  });
});

describe('UUID source without crypto.randomUUID', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('falls back to random bytes', () => {
    vi.stubGlobal('crypto', {
      getRandomValues: (tampon: Uint8Array) => tampon.fill(0xff),
    });
    expect(uuidAleatoire()).toBe('ffffffff-ffff-4fff-bfff-ffffffffffff');
  });
});
