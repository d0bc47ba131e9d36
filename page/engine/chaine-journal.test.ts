import { describe, expect, it } from 'vitest';
import {
  empreinteSha256,
  empreinteSha256Immediate,
  HASH_INITIAL,
  horodatageSuivant,
  texteChaine,
  verifierChaine,
} from './chaine-journal';
import type { EntreeJournal } from './types';

async function chaine(n: number): Promise<EntreeJournal[]> {
  const entrees: EntreeJournal[] = [];
  for (let i = 0; i < n; i++) {
    const partielle = {
      id: `id-${i}`,
      horodatage: new Date(Date.UTC(2026, 10, 21, 8, 15, 30, i)).toISOString(),
      utilisateur: 'proprietaire',
      action: 'CREATION',
      cible: `matieres_programme:${i}`,
      details: 'version=1',
      hash_precedent: entrees.at(-1)?.hash_courant ?? HASH_INITIAL,
    };
    entrees.push({ ...partielle, hash_courant: await empreinteSha256(texteChaine(partielle)) });
  }
  return entrees;
}

describe('journal chain', () => {
  it.each([
    ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
    // Non-ASCII text is hashed as UTF-8, not as UTF-16 code units.
    ['Réf. é', '14f3867196707c90d94edacbca3a487fe0ab4492e478db6d27b560cd0c2f847e'],
  ])('hashes the UTF-8 bytes of %j, through Web Crypto and at once alike', async (texte, attendu) => {
    expect(await empreinteSha256(texte)).toBe(attendu);
    expect(empreinteSha256Immediate(texte)).toBe(attendu);
  });

  it('joins the six chained values with "|" and writes an absent one as "undefined"', () => {
    expect(
      texteChaine({
        hash_precedent: 'h',
        horodatage: 't',
        utilisateur: 'u',
        action: 'A',
        cible: 'c',
        details: 'd',
      }),
    ).toBe('h|t|u|A|c|d');
    expect(
      texteChaine({ hash_precedent: 'h', horodatage: 't', action: 'A', cible: 'c|x', details: '' }),
    ).toBe('h|t|undefined|A|c|x|');
  });

  it.each([
    [undefined, '2026-11-21T08:15:30.123Z', '2026-11-21T08:15:30.123Z'],
    ['2026-11-21T08:15:30.100Z', '2026-11-21T08:15:30.123Z', '2026-11-21T08:15:30.123Z'],
    ['2026-11-21T08:15:30.123Z', '2026-11-21T08:15:30.123Z', '2026-11-21T08:15:30.124Z'],
    ['2026-11-21T08:15:31.000Z', '2026-11-21T08:15:30.123Z', '2026-11-21T08:15:31.001Z'],
    ['illisible', '2026-11-21T08:15:30.123Z', '2026-11-21T08:15:30.123Z'],
  ])('after %s, a clock at %s stamps %s', (precedent, horloge, attendu) => {
    expect(horodatageSuivant(precedent, new Date(horloge))).toBe(attendu);
  });

  it('reports an intact chain, and the first entry that breaks it', async () => {
    const entrees = await chaine(5);
    expect(await verifierChaine([])).toEqual({ intact: true, total: 0 });
    expect(await verifierChaine(entrees.slice(0, 1))).toEqual({ intact: true, total: 1 });
    expect(await verifierChaine(entrees)).toEqual({ intact: true, total: 5 });

    const modifiee = entrees.map((e, i) => (i === 2 ? { ...e, details: 'version=2' } : e));
    expect(await verifierChaine(modifiee)).toEqual({ intact: false, total: 5, anomalieIndex: 2 });
    const amputee = entrees.filter((_, i) => i !== 2);
    expect(await verifierChaine(amputee)).toEqual({ intact: false, total: 4, anomalieIndex: 2 });
    const inseree = [...entrees.slice(0, 3), { ...entrees[0]! }, ...entrees.slice(3)];
    expect(await verifierChaine(inseree)).toEqual({ intact: false, total: 6, anomalieIndex: 3 });
  });
});
