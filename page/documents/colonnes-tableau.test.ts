import { describe, expect, it } from 'vitest';
import { moduleParId, type DefinitionModule } from '../definition';
import { REGLAGES_PAR_DEFAUT } from '../engine/alignement-table';
import { structureParDefaut } from '../engine/structure';
import { capacitesColonnes } from './colonnes-tableau';
import { construireDocument, construireFicheVierge, titreEtat } from './construire-document';
import { COUPURE, estInsecable, sansCoupures, texteCoupable } from './coupures';
import { definitionPdf } from './definition-pdf';
import { htmlImpression } from './html-impression';
import type { DescriptionDocument, Orientation } from './modele';

const NBSP = '\u00A0';
const EMAIL = 'eleve.terminale.bac2027@exemple.fr';
const MOT_LONG = 'anticonstitutionnellement';
const URL_LONGUE = 'https://www.exemple-lycee.cg/ressources/annales/mathematiques-terminale-d-2026.pdf';
const CODE_90 = 'X'.repeat(30) + '7'.repeat(30) + 'Q'.repeat(30);

function module(id: string): DefinitionModule {
  const trouve = moduleParId(id);
  if (!trouve) throw new Error(id);
  return trouve;
}

/** The programme examples, the first one holding `valeur` as its priority chapter. */
function etatAvec(valeur: string, orientation: Orientation): DescriptionDocument {
  const m = module('module1');
  const enregistrements = m.exemples.map((e, i) => ({
    ...e,
    id: `id-${i}`,
    ...(i === 0 ? { chapitre_cle: valeur } : {}),
  }));
  return construireDocument(enregistrements, titreEtat(m), orientation, 'liste', {
    module: m,
    structure: structureParDefaut(),
    reglages: REGLAGES_PAR_DEFAUT,
    aujourdhui: new Date(2026, 5, 12),
  });
}

interface CellulePdf {
  text: string;
  noWrap?: boolean;
}

function tableauPdf(description: DescriptionDocument) {
  return (definitionPdf(description).content[4] as { table: { widths: string[]; body: CellulePdf[][] } })
    .table;
}

describe('break opportunities of a cell', () => {
  it.each([
    ['a date', '15/03/2027'],
    ['an amount', `9${NBSP}500 FCFA`],
    ['a large amount', `-1${NBSP}234${NBSP}567 FCFA`],
    ['a mark', '13.5'],
    ['a mark out of 20', '14/20'],
    ['a whole number', '240'],
    ['a totals cell', 'TOTAL (10006)'],
  ])('%s never breaks, even in a narrow column', (_cas, texte) => {
    expect(estInsecable(texte)).toBe(true);
    expect(texteCoupable(texte, 3)).toBe(texte);
  });

  it.each([
    ['a long word', MOT_LONG, 10],
    ['an e-mail address', EMAIL, 12],
    ['a URL', URL_LONGUE, 16],
    ['a 90-character code', CODE_90, 16],
    ['a long word after ordinary words', `Chapitre ${MOT_LONG} et suite`, 10],
  ])('%s gets break opportunities so that no piece exceeds the column', (_cas, texte, capacite) => {
    const coupe = texteCoupable(texte, capacite);
    expect(coupe).toContain(COUPURE);
    expect(sansCoupures(coupe)).toBe(texte);
    for (const mot of coupe.split(/\s+/))
      for (const morceau of mot.split(COUPURE)) expect(morceau.length).toBeLessThanOrEqual(capacite);
  });

  it('breaks an e-mail address after its separators only when those pieces fit', () => {
    expect(texteCoupable(EMAIL, 16).split(COUPURE)).toEqual([
      'eleve.',
      'terminale.',
      'bac2027@',
      'exemple.',
      'fr',
    ]);
  });

  it('breaks a code such as MAT-BAC-001 only at its hyphens, and leaves it whole when it fits', () => {
    expect(texteCoupable('MAT-BAC-001', 6)).toBe(`MAT-${COUPURE}BAC-${COUPURE}001`);
    expect(texteCoupable('MAT-BAC-001', 16)).toBe('MAT-BAC-001');
  });

  it('leaves words that fit untouched', () => {
    expect(texteCoupable('Fonctions logarithmes et intégrales', 14)).toBe(
      'Fonctions logarithmes et intégrales',
    );
  });
});

describe('a summary state keeps every column at its share whatever the cells hold', () => {
  const cas = [
    ['a long word', MOT_LONG],
    ['an e-mail address', EMAIL],
    ['a URL', URL_LONGUE],
    ['a 90-character code', CODE_90],
  ] as const;
  const orientations = [
    ['portrait', 6],
    ['landscape', 9],
  ] as const;
  const table = cas.flatMap(([nom, valeur]) =>
    orientations.map(([orientation, n]) => [nom, orientation, n, valeur] as const),
  );

  it.each(table)('%s in %s: %i equal columns, breaks in its cell only', (_nom, orientation, n, valeur) => {
    const description = etatAvec(valeur, orientation);
    const { widths, body } = tableauPdf(description);
    expect(widths).toHaveLength(n);
    expect(new Set(widths).size).toBe(1);
    expect(widths.reduce((somme, w) => somme + parseFloat(w), 0)).toBeCloseTo(100, 2);

    const capacites = capacitesColonnes(description);
    const colonne = description.entetes.indexOf('Chapitre prioritaire');
    const cellule = body[1]?.[colonne];
    expect(cellule?.text).toContain(COUPURE);
    expect(sansCoupures(cellule?.text ?? '')).toBe(valeur);
    for (const morceau of (cellule?.text ?? '').split(COUPURE))
      expect(morceau.length).toBeLessThanOrEqual(capacites[colonne] ?? 0);

    // Dates, amounts and the totals row carry no break opportunity and are drawn on one line.
    const date = body[1]?.[description.entetes.indexOf('Date objectif fin')];
    const montant = body[1]?.[description.entetes.indexOf('Coût annales / livres')];
    const totaux = body.at(-1);
    for (const insecable of [date, montant, totaux?.[0]]) {
      expect(insecable?.text).not.toContain(COUPURE);
      expect(insecable?.noWrap).toBe(true);
    }
    expect(totaux?.[0]?.text).toBe('TOTAL (3)');

    // The print page takes the same shares and the same break opportunities.
    const html = htmlImpression(description);
    expect(html.match(/<col style="width:[\d.]+%">/g)).toHaveLength(n);
    expect(html).toContain('table-layout:fixed');
    expect(html).toContain(cellule?.text);
    expect(html).toContain(
      `<td class="insecable" style="text-align:center;vertical-align:middle;padding:10px 12px">15/03/2027</td>`,
    );
  });

  it.each(['portrait', 'landscape'] as const)(
    'record sheets and blank forms keep their widths in %s',
    (orientation) => {
      const m = module('module1');
      const fiche = construireDocument(
        [{ ...m.exemples[0], id: 'x', chapitre_cle: CODE_90.repeat(3) }],
        m.objetCentral,
        orientation,
        'fiche',
        { module: m, structure: structureParDefaut(), aujourdhui: new Date(2026, 5, 12) },
      );
      expect(tableauPdf(fiche).widths).toEqual(fiche.largeursColonnes);
      const ligne = tableauPdf(fiche).body.find((l) => sansCoupures(l[1]?.text ?? '') === CODE_90.repeat(3));
      expect(ligne?.[1]?.text).toContain(COUPURE);

      const vierge = construireFicheVierge(m, structureParDefaut(), orientation, new Date(2026, 5, 12));
      const largeurs = tableauPdf(vierge).widths;
      expect(new Set(largeurs).size).toBe(1);
      expect(largeurs).toHaveLength(vierge.entetes.length);
    },
  );
});
