import { describe, expect, it } from 'vitest';
import { decoderOctets, lireTableau, separateurEntete } from './lecture-csv';

function octets(contenu: string | readonly number[]): ArrayBuffer {
  const tableau = typeof contenu === 'string' ? new TextEncoder().encode(contenu) : Uint8Array.from(contenu);
  return tableau.buffer.slice(tableau.byteOffset, tableau.byteOffset + tableau.byteLength) as ArrayBuffer;
}

/** "Matière;Coût\r\nÉcole;9 500" as a French spreadsheet saves it: Windows-1252, no BOM. */
const WINDOWS_1252 = [
  0x4d, 0x61, 0x74, 0x69, 0xe8, 0x72, 0x65, 0x3b, 0x43, 0x6f, 0xfb, 0x74, 0x0d, 0x0a, 0xc9, 0x63, 0x6f, 0x6c,
  0x65, 0x3b, 0x39, 0xa0, 0x35, 0x30, 0x30, 0x20, 0x80,
];

describe('decoderOctets', () => {
  it.each([
    ['UTF-8 with a BOM', octets('\uFEFFMatière;Coût'), 'Matière;Coût', 'utf-8'],
    ['UTF-8 without a BOM', octets('Matière;Coût'), 'Matière;Coût', 'utf-8'],
    [
      'Windows-1252 (no-break space, euro sign)',
      octets(WINDOWS_1252),
      'Matière;Coût\r\nÉcole;9\u00a0500 €',
      'windows-1252',
    ],
    ['Latin-1 accents', octets([0x63, 0x6f, 0x64, 0x65, 0x3b, 0xe9, 0x0a]), 'code;é\n', 'windows-1252'],
    [
      // A UTF-8 export edited and saved again by a Windows editor keeps its BOM over Windows-1252 text.
      'Windows-1252 behind a UTF-8 BOM',
      octets([0xef, 0xbb, 0xbf, ...WINDOWS_1252]),
      'Matière;Coût\r\nÉcole;9\u00a0500 €',
      'windows-1252',
    ],
  ])('reads %s', (_cas, contenu, texte, encodage) => {
    expect(decoderOctets(contenu)).toEqual({ texte, encodage });
  });

  it('refuses a binary file whatever the encoding would make of it', () => {
    const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 0x49, 0x48];
    expect(decoderOctets(octets(png))).toBeUndefined();
  });
});

describe('separateurEntete', () => {
  it.each([
    ['a semicolon header', 'a;b,c\n1,2', ';'],
    ['a tab header', 'a\tb,c\n1;2', '\t'],
    ['a comma header', 'a,b\n1;2', ','],
    ['a one-column header', 'a\n1', ','],
    ['only separators outside quotes', '"a;b",c\n', ','],
    ['blank lines before the header', '\r\n  \na\tb', '\t'],
  ])('%s', (_cas, texte, attendu) => {
    expect(separateurEntete(texte)).toBe(attendu);
  });
});

/** The cells of every record, as Python's csv reader gives them (then trimmed). */
function cellules(texte: string): string[][] | number {
  const resultat = lireTableau(texte);
  return resultat.ok ? resultat.lignes.map((l) => [...l.cellules]) : resultat.ligneGuillemetOuvert;
}

describe('lireTableau', () => {
  it.each([
    [
      'LF',
      'a;b\nc;d',
      [
        ['a', 'b'],
        ['c', 'd'],
      ],
    ],
    [
      'CRLF with a final line break',
      'a;b\r\nc;d\r\n',
      [
        ['a', 'b'],
        ['c', 'd'],
      ],
    ],
    [
      'a lone CR',
      'a;b\rc;d',
      [
        ['a', 'b'],
        ['c', 'd'],
      ],
    ],
    ['blank and white-space lines skipped', 'a\n\n  \t\r\nb\n', [['a'], ['b']]],
    [
      'a spreadsheet’s empty trailing rows skipped',
      'a;b\n1;2\n;\n;;\n',
      [
        ['a', 'b'],
        ['1', '2'],
      ],
    ],
    [
      'tab separators',
      'a\tb\n"x\ty"\tz',
      [
        ['a', 'b'],
        ['x\ty', 'z'],
      ],
    ],
    [
      'comma separators, a decimal comma quoted',
      'a,b\n"13,5",x',
      [
        ['a', 'b'],
        ['13,5', 'x'],
      ],
    ],
    [
      'separator inside quotes is text',
      'a;b\n"b;c";d',
      [
        ['a', 'b'],
        ['b;c', 'd'],
      ],
    ],
    [
      'doubled quotes stand for one',
      'a;b\n"dit ""oui""";x',
      [
        ['a', 'b'],
        ['dit "oui"', 'x'],
      ],
    ],
    [
      'an embedded CRLF stays in the cell',
      'a;b\n"x\r\ny";z\nw;v',
      [
        ['a', 'b'],
        ['x\r\ny', 'z'],
        ['w', 'v'],
      ],
    ],
    [
      'a stray quote in an unquoted cell is ordinary',
      'a;b\nÉcran 12" pouces;5\nc;d',
      [
        ['a', 'b'],
        ['Écran 12" pouces', '5'],
        ['c', 'd'],
      ],
    ],
    [
      'two stray quotes do not join lines',
      'a;b\n12" et 15";1\nx;y',
      [
        ['a', 'b'],
        ['12" et 15"', '1'],
        ['x', 'y'],
      ],
    ],
    ['text after a closing quote is kept', 'a\n"ab"c', [['a'], ['abc']]],
    [
      'blanks before an opening quote are dropped',
      'a;b\n  "x;y" ;z',
      [
        ['a', 'b'],
        ['x;y', 'z'],
      ],
    ],
    [
      'values are trimmed',
      'a;b;c\n  a ; " b " ;',
      [
        ['a', 'b', 'c'],
        ['a', 'b', ''],
      ],
    ],
  ])('%s', (_cas, texte, attendu) => {
    expect(cellules(texte)).toEqual(attendu);
  });

  it.each([
    ['on the first data line', 'a;b\n"jamais fermé;x\ny;z\n', 2],
    ['after a multi-line cell', 'a;b\n"un\ndeux";x\n3;"ouvert\n4;5', 4],
    ['with a doubled quote inside', 'a\nx\n"il dit ""non""\n', 3],
  ])('refuses a quoted cell never closed, %s, with its line', (_cas, texte, ligne) => {
    expect(cellules(texte)).toBe(ligne);
  });

  it('numbers each record by the file line it starts on', () => {
    const resultat = lireTableau('a;b\n\n"x\ny";1\r\n2;3');
    expect(resultat.ok && resultat.lignes.map((l) => l.numero)).toEqual([1, 3, 5]);
  });
});
