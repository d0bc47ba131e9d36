// QR Code symbols (ISO/IEC 18004) built by the page itself: byte mode, error-correction level L, mask pattern 0.
// The smallest version that holds the whole text is chosen; a symbol carrying only part of a link would open a
// wrong address, so a text too long for version 40 gets no symbol at all.

export const MESSAGE_QR_TROP_LONG = 'Lien trop long pour un QR Code : utilisez « Copier le lien ».';

const VERSION_MAX = 40;

// Error-correction codewords per block and number of blocks at level L, by version (index 0 unused).
const ECC_PAR_BLOC_L = [
  0, 7, 10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28, 28, 28, 30, 30, 26, 28,
  30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30,
];
const BLOCS_L = [
  0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 6, 6, 6, 6, 7, 8, 8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17,
  18, 19, 19, 20, 21, 22, 24, 25,
];

/** Modules available for data and error correction once the function patterns are drawn. */
function modulesDonneesBruts(version: number): number {
  let n = (16 * version + 128) * version + 64;
  if (version >= 2) {
    const alignements = Math.floor(version / 7) + 2;
    n -= (25 * alignements - 10) * alignements - 55;
    if (version >= 7) n -= 36;
  }
  return n;
}

export function codewordsDonnees(version: number): number {
  return (
    Math.floor(modulesDonneesBruts(version) / 8) - (ECC_PAR_BLOC_L[version] ?? 0) * (BLOCS_L[version] ?? 0)
  );
}

/** Bits needed in byte mode: mode indicator, character count (8 bits up to version 9, 16 after), data. */
function bitsNecessaires(version: number, octets: number): number {
  return 4 + (version <= 9 ? 8 : 16) + 8 * octets;
}

/** The smallest level-L version holding that many bytes, or null beyond version 40. */
export function versionPourOctets(octets: number): number | null {
  for (let v = 1; v <= VERSION_MAX; v++) {
    if (bitsNecessaires(v, octets) <= codewordsDonnees(v) * 8) return v;
  }
  return null;
}

// Arithmetic in GF(256) with the field polynomial x^8 + x^4 + x^3 + x^2 + 1 (0x11D).
function multiplier(x: number, y: number): number {
  let z = 0;
  for (let i = 7; i >= 0; i--) {
    z = (z << 1) ^ ((z >>> 7) * 0x11d);
    z ^= ((y >>> i) & 1) * x;
  }
  return z;
}

function diviseurReedSolomon(degre: number): number[] {
  const resultat = new Array<number>(degre).fill(0);
  resultat[degre - 1] = 1;
  let racine = 1;
  for (let i = 0; i < degre; i++) {
    for (let j = 0; j < degre; j++) {
      resultat[j] = multiplier(resultat[j] ?? 0, racine);
      if (j + 1 < degre) resultat[j] = (resultat[j] ?? 0) ^ (resultat[j + 1] ?? 0);
    }
    racine = multiplier(racine, 0x02);
  }
  return resultat;
}

function resteReedSolomon(donnees: readonly number[], diviseur: readonly number[]): number[] {
  const resultat = new Array<number>(diviseur.length).fill(0);
  for (const octet of donnees) {
    const facteur = octet ^ (resultat.shift() ?? 0);
    resultat.push(0);
    diviseur.forEach((coef, i) => {
      resultat[i] = (resultat[i] ?? 0) ^ multiplier(coef, facteur);
    });
  }
  return resultat;
}

function codewordsDeDonnees(octets: Uint8Array, version: number): number[] {
  const capaciteBits = codewordsDonnees(version) * 8;
  const bits: number[] = [];
  const ajouter = (valeur: number, longueur: number) => {
    for (let i = longueur - 1; i >= 0; i--) bits.push((valeur >>> i) & 1);
  };
  ajouter(0b0100, 4);
  ajouter(octets.length, version <= 9 ? 8 : 16);
  for (const o of octets) ajouter(o, 8);
  ajouter(0, Math.min(4, capaciteBits - bits.length));
  ajouter(0, (8 - (bits.length % 8)) % 8);
  const codewords: number[] = [];
  for (let i = 0; i < bits.length; i += 8) {
    let octet = 0;
    for (let j = 0; j < 8; j++) octet = (octet << 1) | (bits[i + j] ?? 0);
    codewords.push(octet);
  }
  for (let pad = 0xec; codewords.length < capaciteBits / 8; pad ^= 0xec ^ 0x11) codewords.push(pad);
  return codewords;
}

/** Splits the data into blocks, appends each block's error correction and interleaves them. */
function entrelacer(donnees: readonly number[], version: number): number[] {
  const nbBlocs = BLOCS_L[version] ?? 1;
  const eccLongueur = ECC_PAR_BLOC_L[version] ?? 0;
  const bruts = Math.floor(modulesDonneesBruts(version) / 8);
  const courts = nbBlocs - (bruts % nbBlocs);
  const longueurCourte = Math.floor(bruts / nbBlocs);
  const diviseur = diviseurReedSolomon(eccLongueur);
  const blocs: number[][] = [];
  for (let i = 0, k = 0; i < nbBlocs; i++) {
    const dat = donnees.slice(k, k + longueurCourte - eccLongueur + (i < courts ? 0 : 1));
    k += dat.length;
    const ecc = resteReedSolomon(dat, diviseur);
    if (i < courts) dat.push(0);
    blocs.push([...dat, ...ecc]);
  }
  const resultat: number[] = [];
  for (let i = 0; i < longueurCourte + 1; i++) {
    blocs.forEach((bloc, j) => {
      // Short blocks carry a placeholder in the data column that long blocks fill.
      if (i !== longueurCourte - eccLongueur || j >= courts) resultat.push(bloc[i] ?? 0);
    });
  }
  return resultat;
}

function positionsAlignement(version: number, taille: number): number[] {
  if (version === 1) return [];
  const nombre = Math.floor(version / 7) + 2;
  const pas = Math.floor((version * 8 + nombre * 3 + 5) / (nombre * 4 - 4)) * 2;
  const resultat = [6];
  for (let pos = taille - 7; resultat.length < nombre; pos -= pas) resultat.splice(1, 0, pos);
  return resultat;
}

function bit(valeur: number, i: number): boolean {
  return ((valeur >>> i) & 1) !== 0;
}

/** The module matrix (true = dark), row by row, or null when the text does not fit version 40. */
export function matriceQr(texte: string): boolean[][] | null {
  const octets = new TextEncoder().encode(texte);
  const version = versionPourOctets(octets.length);
  if (version === null) return null;
  const taille = version * 4 + 17;
  const modules = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
  const fonction = Array.from({ length: taille }, () => new Array<boolean>(taille).fill(false));
  const poser = (x: number, y: number, sombre: boolean) => {
    const ligne = modules[y];
    const fLigne = fonction[y];
    if (!ligne || !fLigne || x < 0 || x >= taille) return;
    ligne[x] = sombre;
    fLigne[x] = true;
  };

  for (let i = 0; i < taille; i++) {
    poser(6, i, i % 2 === 0);
    poser(i, 6, i % 2 === 0);
  }
  for (const [cx, cy] of [
    [3, 3],
    [taille - 4, 3],
    [3, taille - 4],
  ] as const) {
    for (let dy = -4; dy <= 4; dy++) {
      for (let dx = -4; dx <= 4; dx++) {
        const distance = Math.max(Math.abs(dx), Math.abs(dy));
        if (cy + dy >= 0 && cy + dy < taille) poser(cx + dx, cy + dy, distance !== 2 && distance !== 4);
      }
    }
  }
  const alignements = positionsAlignement(version, taille);
  const dernier = alignements.length - 1;
  alignements.forEach((ax, i) => {
    alignements.forEach((ay, j) => {
      if ((i === 0 && j === 0) || (i === 0 && j === dernier) || (i === dernier && j === 0)) return;
      for (let dy = -2; dy <= 2; dy++) {
        for (let dx = -2; dx <= 2; dx++) poser(ax + dx, ay + dy, Math.max(Math.abs(dx), Math.abs(dy)) !== 1);
      }
    });
  });

  // Format information: level L (01) with mask 0, protected by its BCH code and masked with 0x5412.
  const format = (() => {
    const donnees = 0b01 << 3;
    let reste = donnees;
    for (let i = 0; i < 10; i++) reste = (reste << 1) ^ ((reste >>> 9) * 0x537);
    return ((donnees << 10) | reste) ^ 0x5412;
  })();
  for (let i = 0; i <= 5; i++) poser(8, i, bit(format, i));
  poser(8, 7, bit(format, 6));
  poser(8, 8, bit(format, 7));
  poser(7, 8, bit(format, 8));
  for (let i = 9; i < 15; i++) poser(14 - i, 8, bit(format, i));
  for (let i = 0; i < 8; i++) poser(taille - 1 - i, 8, bit(format, i));
  for (let i = 8; i < 15; i++) poser(8, taille - 15 + i, bit(format, i));
  poser(8, taille - 8, true);

  if (version >= 7) {
    let reste = version;
    for (let i = 0; i < 12; i++) reste = (reste << 1) ^ ((reste >>> 11) * 0x1f25);
    const infos = (version << 12) | reste;
    for (let i = 0; i < 18; i++) {
      const a = taille - 11 + (i % 3);
      const b = Math.floor(i / 3);
      poser(a, b, bit(infos, i));
      poser(b, a, bit(infos, i));
    }
  }

  const codewords = entrelacer(codewordsDeDonnees(octets, version), version);
  let i = 0;
  for (let droite = taille - 1; droite >= 1; droite -= 2) {
    if (droite === 6) droite = 5;
    const montant = ((droite + 1) & 2) === 0;
    for (let vert = 0; vert < taille; vert++) {
      for (let j = 0; j < 2; j++) {
        const x = droite - j;
        const y = montant ? taille - 1 - vert : vert;
        const ligne = modules[y];
        if (!ligne || fonction[y]?.[x]) continue;
        const donnee = i < codewords.length * 8 && bit(codewords[i >>> 3] ?? 0, 7 - (i & 7));
        if (i < codewords.length * 8) i++;
        // Mask pattern 0 inverts the data modules whose row plus column is even.
        ligne[x] = donnee !== ((x + y) % 2 === 0);
      }
    }
  }
  return modules;
}

/** An SVG image address of the symbol with a 4-module quiet zone, or null when the text is too long. */
export function codeQrSvg(texte: string, taille: number): string | null {
  const modules = matriceQr(texte);
  if (modules === null) return null;
  const cote = modules.length + 8;
  let chemin = '';
  modules.forEach((ligne, y) => {
    ligne.forEach((sombre, x) => {
      if (sombre) chemin += `M${x + 4},${y + 4}h1v1h-1z`;
    });
  });
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${taille}" height="${taille}" viewBox="0 0 ${cote} ${cote}" ` +
    `shape-rendering="crispEdges"><rect width="${cote}" height="${cote}" fill="#ffffff"/>` +
    `<path fill="#111318" d="${chemin}"/></svg>`;
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}
