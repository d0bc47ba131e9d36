import { describe, expect, it } from 'vitest';
import { structureParDefaut } from '../engine/structure';
import { definitionPdf, margeVerticale, taillePoliceTableau } from './definition-pdf';
import { echapperHtml, htmlImpression } from './html-impression';
import type { DescriptionDocument, StructureDocument } from './modele';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';

function description(partiel: Partial<DescriptionDocument> = {}): DescriptionDocument {
  return {
    titre: 'État — Budget',
    dateDocument: '12/06/2026',
    structure: structureParDefaut(),
    entetes: ['A', 'B'],
    lignes: [
      ['1', '2'],
      ['3', '4'],
    ],
    alignements: ['left', 'right'],
    signable: true,
    orientation: 'portrait',
    ...partiel,
  };
}

function texteDe(noeud: unknown): string {
  return JSON.stringify(noeud);
}

describe('definitionPdf', () => {
  it.each([
    ['portrait', 'portrait', [399, 140], 9],
    ['landscape', 'landscape', [582, 204], 8.5],
    [undefined, 'portrait', [399, 140], 9],
  ] as const)('orientation %s draws the band and base size of %s', (orientation, attendue, bande, taille) => {
    const d = definitionPdf(description(orientation ? { orientation } : { orientation: undefined }));
    expect(d.pageOrientation).toBe(attendue);
    expect(d.pageMargins).toEqual([28, 28, 28, 42]);
    expect(d.defaultStyle.fontSize).toBe(taille);
    const canvas = (d.content[0] as { canvas: { w: number }[] }).canvas;
    expect(canvas.map((r) => r.w)).toEqual(bande);
  });

  it('writes the title in capitals with accents and the footer with the page label', () => {
    const d = definitionPdf(description({ orientation: 'landscape' }));
    expect(texteDe(d.content[3])).toContain('ÉTAT — BUDGET');
    expect(texteDe(d.footer(1, 1))).toContain('A4 Paysage · Page 1 sur 1');
  });

  it.each([
    [
      ['34%', '66%'],
      ['34%', '66%'],
    ],
    [['10%'], ['50%', '50%']],
    [undefined, ['50%', '50%']],
  ])('widths %j give %j', (largeurs, attendues) => {
    const d = definitionPdf(description(largeurs ? { largeursColonnes: largeurs } : {}));
    const table = (d.content[4] as { table: { widths: string[] } }).table;
    expect(table.widths).toEqual(attendues);
  });

  it.each([
    ['landscape', 9, 8],
    ['landscape', 7, 8.5],
    ['portrait', 6, 8.2],
    ['portrait', 5, 9],
  ] as const)('%s with %i columns sets cells at %d pt', (orientation, n, taille) => {
    const entetes = Array.from({ length: n }, (_, i) => String(i));
    expect(taillePoliceTableau(description({ orientation, entetes }))).toBe(taille);
  });

  it.each([
    [{ h: 'left', v: 'top', pad: 'normal' }, [0, 0, 0, 5]],
    [{ h: 'left', v: 'bottom', pad: 'compact' }, [0, 3, 0, 0]],
    [{ h: 'left', v: 'middle', pad: 'confort' }, [0, 4, 0, 4]],
    [{ h: 'left', v: 'middle', pad: 'normal' }, [0, 0, 0, 0]],
    [undefined, [0, 0, 0, 0]],
  ] as const)('cell alignment %j gives margins %j', (alignement, marges) => {
    expect(margeVerticale(alignement)).toEqual(marges);
  });

  it('shades every second body row and draws a bold grey totals row', () => {
    const d = definitionPdf(description({ ligneTotaux: ['TOTAL (2)', '6 FCFA'] }));
    const corps = (d.content[4] as { table: { body: Record<string, unknown>[][] } }).table.body;
    expect(corps[1]?.[0]?.fillColor).toBeUndefined();
    expect(corps[2]?.[0]?.fillColor).toBe('#F8FAFC');
    expect(corps[3]?.[1]).toMatchObject({
      text: '6 FCFA',
      bold: true,
      fillColor: '#E4E7EC',
      alignment: 'right',
    });
  });
});

describe('signature block', () => {
  const structure = (partiel: Partial<StructureDocument>) => ({ ...structureParDefaut(), ...partiel });
  it.each([
    [
      'empty place and function',
      { villeSignature: '', signataireFonction: '' },
      ['Fait à ________, le', 'Le Responsable', 'Signature et cachet'],
    ],
    ['signature flag without image', { apposerSignature: true }, ['Signature et cachet']],
    ['stamp only', { apposerCachet: true, cachetDataUrl: PNG }, ['Signature importée', PNG]],
    ['title and name', { signataireTitre: 'M.', signataireNom: 'Okemba' }, ['M. Okemba']],
  ])('%s', (_cas, partiel, attendus) => {
    const d = description({ structure: structure(partiel) });
    const pdf = texteDe(definitionPdf(d).content.at(-1));
    const html = htmlImpression(d);
    for (const attendu of attendus) {
      expect(pdf).toContain(attendu);
      expect(html).toContain(attendu);
    }
  });

  it('draws no logo when the flag is on without an image, and none without signable', () => {
    const d = description({ structure: structure({ afficherLogo: true }), signable: false });
    expect(texteDe(definitionPdf(d).content[1])).not.toContain('image');
    expect(htmlImpression(d)).not.toContain('class="logo"');
    expect(htmlImpression(d)).not.toContain('Fait à');
  });
});

describe('htmlImpression', () => {
  it('escapes & < > " from every text and keeps image data URLs', () => {
    const d = description({
      titre: 'A & <b>"x"</b>',
      entetes: ['<th>'],
      lignes: [['"&"']],
      alignements: ['left'],
      structure: {
        ...structureParDefaut(),
        nomOrganisme: 'R&D <Lycée>',
        afficherLogo: true,
        logoDataUrl: PNG,
      },
    });
    const html = htmlImpression(d);
    expect(html).toContain('<title>A &amp; &lt;b&gt;&quot;x&quot;&lt;/b&gt;</title>');
    expect(html).toContain('R&amp;D &lt;Lycée&gt;');
    expect(html).toContain('&quot;&amp;&quot;</td>');
    expect(html).not.toContain('<b>');
    expect(html).toContain(`src="${PNG}"`);
    expect(echapperHtml('<>&"')).toBe('&lt;&gt;&amp;&quot;');
  });

  it('never lets a stored image value leave its attribute', () => {
    const d = description({
      structure: { ...structureParDefaut(), afficherLogo: true, logoDataUrl: '"><script>alert(1)</script>' },
    });
    expect(htmlImpression(d)).not.toContain('<script>');
  });

  it.each([
    ['portrait', 'size:A4 portrait;margin:12mm', 'A4 Portrait · Page 1 / 1'],
    ['landscape', 'size:A4 landscape;margin:10mm', 'A4 Paysage · Page 1 / 1'],
  ] as const)('%s page rule and fixed footer', (orientation, regle, pied) => {
    const html = htmlImpression(description({ orientation }));
    expect(html).toContain(regle);
    expect(html).toContain(pied);
    expect(html).toContain('ÉTAT — BUDGET');
  });

  it('pads cells by their own density, else the table density', () => {
    const html = htmlImpression(
      description({
        densiteTableau: 'confort',
        alignementsCellules: [[{ h: 'center', v: 'top', pad: 'compact' }], []],
      }),
    );
    expect(html).toMatch(/<td[^>]* style="text-align:center;vertical-align:top;padding:6px 9px">1<\/td>/);
    expect(html).toMatch(/<td[^>]* style="text-align:right;vertical-align:middle;padding:14px 16px">4<\/td>/);
  });
});
