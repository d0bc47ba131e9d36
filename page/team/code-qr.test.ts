import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { codeQrSvg, codewordsDonnees, versionPourOctets } from './code-qr';

const ECHELLE = 4;

/** Rasterises the SVG's unit squares to a binary PGM image, quiet zone included. */
function versPgm(image: string): Buffer {
  const svg = decodeURIComponent(image.slice(image.indexOf(',') + 1));
  const cote = Number(/viewBox="0 0 (\d+) /.exec(svg)?.[1]);
  const sombres = new Set<string>();
  for (const m of svg.matchAll(/M(\d+),(\d+)h1v1h-1z/g)) sombres.add(`${m[1]},${m[2]}`);
  const px = cote * ECHELLE;
  const pixels = Buffer.alloc(px * px);
  for (let y = 0; y < px; y++) {
    for (let x = 0; x < px; x++) {
      const sombre = sombres.has(`${Math.floor(x / ECHELLE)},${Math.floor(y / ECHELLE)}`);
      pixels[y * px + x] = sombre ? 0 : 255;
    }
  }
  return Buffer.concat([Buffer.from(`P5\n${px} ${px}\n255\n`), pixels]);
}

function decoder(image: string): string {
  const dossier = mkdtempSync(join(tmpdir(), 'qr-'));
  const fichier = join(dossier, 'code.pgm');
  writeFileSync(fichier, versPgm(image));
  return execFileSync('zbarimg', ['--raw', '-q', '-Sbinary', fichier], {
    stdio: ['ignore', 'pipe', 'ignore'],
  }).toString('utf8');
}

function texteDeOctets(octets: number, motif: string): string {
  let texte = '';
  while (new TextEncoder().encode(texte + motif).length <= octets) texte += motif;
  while (new TextEncoder().encode(texte).length < octets) texte += 'x';
  return texte;
}

const LIEN = 'http://192.168.1.20:47820/rejoindre-equipe?invite=004217';

describe('codeQrSvg', () => {
  it.each([
    ['1 octet', 'a'],
    ['17 octets', 'Élève · Bac Pro !'],
    ['un lien d’invitation', LIEN],
    ['100 octets', texteDeOctets(100, 'é-à-ç ')],
    ['192 octets', texteDeOctets(192, 'Révisions ')],
    // Version 9 holds 193 to 230 bytes: its first, a middle and its last length, then the first of version 10.
    ['193 octets', texteDeOctets(193, 'Révisions ')],
    ['211 octets', `${LIEN}&x=${texteDeOctets(211 - LIEN.length - 3, 'é')}`],
    ['230 octets', texteDeOctets(230, 'Bac Pro · ')],
    ['231 octets', texteDeOctets(231, 'Bac Pro · ')],
    ['300 octets', `${LIEN}&x=${texteDeOctets(300 - LIEN.length - 3, 'ô')}`],
    ['1000 octets', texteDeOctets(1000, 'Préparation Bac Pro · ')],
  ])('is read back whole by a real decoder: %s', (_cas, texte) => {
    const image = codeQrSvg(texte, 200);
    expect(image).not.toBeNull();
    expect(decoder(image ?? '')).toBe(texte);
  });

  it('draws one white background and a 200-unit square image', () => {
    const svg = decodeURIComponent((codeQrSvg('a', 200) ?? '').split(',').slice(1).join(','));
    expect(svg).toContain('width="200" height="200" viewBox="0 0 29 29"');
    expect(svg).toContain('fill="#111318"');
  });

  it('gives no code for a text longer than version 40 holds', () => {
    expect(codeQrSvg('x'.repeat(2954), 200)).toBeNull();
    expect(codeQrSvg('x'.repeat(2953), 200)).not.toBeNull();
  });
});

describe('versionPourOctets', () => {
  it.each([
    [1, 1],
    [17, 1],
    [18, 2],
    [192, 8],
    [193, 9],
    [300, 11],
    [1000, 22],
    [2953, 40],
    [2954, null],
  ])('%i bytes need version %s at level L', (octets, version) => {
    expect(versionPourOctets(octets)).toBe(version);
  });

  // Byte-mode capacity at level L of each version, as ISO/IEC 18004 tabulates it (versions 1 to 40).
  const CAPACITE_OCTETS_L = [
    17, 32, 53, 78, 106, 134, 154, 192, 230, 271, 321, 367, 425, 458, 520, 586, 644, 718, 792, 858, 929, 1003,
    1091, 1171, 1273, 1367, 1465, 1528, 1628, 1732, 1840, 1952, 2068, 2188, 2303, 2431, 2563, 2699, 2809,
    2953,
  ];

  it.each(CAPACITE_OCTETS_L.map((octets, i) => [i + 1, octets]))(
    'version %i is chosen up to its capacity of %i bytes, and the next one beyond',
    (version, octets) => {
      expect(versionPourOctets(octets)).toBe(version);
      expect(versionPourOctets(octets + 1)).toBe(version === 40 ? null : version + 1);
    },
  );

  it.each([
    [1, 19],
    [8, 194],
    [40, 2956],
  ])('version %i holds %i data codewords', (version, capacite) => {
    expect(codewordsDonnees(version)).toBe(capacite);
  });
});
