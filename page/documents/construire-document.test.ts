import { describe, expect, it } from 'vitest';
import { MODULES, moduleParId, type DefinitionModule } from '../definition';
import { REGLAGES_PAR_DEFAUT } from '../engine/alignement-table';
import { structureParDefaut } from '../engine/structure';
import {
  construireDemande,
  construireDocument,
  construireFicheVierge,
  demandeDocument,
  titreEtat,
} from './construire-document';
import type { Orientation } from './modele';

const AUJOURDHUI = new Date(2026, 5, 12);
const NBSP = '\u00A0';

function module(id: string): DefinitionModule {
  const trouve = moduleParId(id);
  if (!trouve) throw new Error(id);
  return trouve;
}

function exemples(m: DefinitionModule) {
  return m.exemples.map((e, i) => ({ ...e, id: `id-${m.id}-${i}-0123456789` }));
}

function ctx(m: DefinitionModule) {
  return {
    module: m,
    structure: structureParDefaut(),
    reglages: REGLAGES_PAR_DEFAUT,
    aujourdhui: AUJOURDHUI,
  };
}

function etat(id: string, orientation: Orientation, n = 3) {
  const m = module(id);
  return construireDocument(exemples(m).slice(0, n), titreEtat(m), orientation, 'liste', ctx(m));
}

describe('summary state columns and totals', () => {
  it.each([
    ['module1', 'portrait', 6, true],
    ['module1', 'landscape', 9, true],
    ['module2', 'portrait', 6, false],
    ['module2', 'landscape', 8, false],
    ['module3', 'portrait', 6, false],
    ['module3', 'landscape', 9, false],
    ['module4', 'landscape', 9, true],
    ['module5', 'portrait', 6, false],
    ['module5', 'landscape', 9, true],
  ] as const)('%s in %s has %i columns, totals %s', (id, orientation, colonnes, totaux) => {
    const d = etat(id, orientation);
    expect(d.entetes).toHaveLength(colonnes);
    expect(d.lignes.every((l) => l.length === colonnes)).toBe(true);
    expect(d.ligneTotaux !== undefined).toBe(totaux);
    if (totaux) expect(d.ligneTotaux?.[0]).toBe('TOTAL (3)');
  });

  it('sums the budget amounts of the landscape state and leaves other cells empty', () => {
    const d = etat('module5', 'landscape');
    const colonne = d.entetes.indexOf('Montant');
    expect(d.ligneTotaux?.[colonne]).toBe(`89${NBSP}500 FCFA`);
    expect(d.ligneTotaux?.filter((c) => c === '')).toHaveLength(7);
  });

  it.each([
    [1, false, 'MAT-BAC-001'],
    [2, true, undefined],
  ])('with %i record(s): totals %s, reference %s', (n, totaux, reference) => {
    const d = etat('module1', 'portrait', n);
    expect(d.ligneTotaux !== undefined).toBe(totaux);
    expect(d.reference).toBe(reference);
    if (totaux) expect(d.ligneTotaux?.[0]).toBe('TOTAL (2)');
  });

  it('prints an absent amount as 0 with its currency, an empty value as an empty cell, a decimal with a comma', () => {
    const m = module('module3');
    const d = construireDocument(
      [{ id: 'x', code_epreuve: '  ', note_obtenue: 13.5, intitule_sujet: null }],
      'É',
      'landscape',
      'liste',
      ctx(m),
    );
    const ligne = d.lignes[0] ?? [];
    expect(ligne[d.entetes.indexOf('Réf. sujet')]).toBe('');
    expect(ligne[d.entetes.indexOf('Session / Sujet')]).toBe('');
    expect(ligne[d.entetes.indexOf('Note obtenue /20')]).toBe('13,5');
    const budget = construireDocument([{ id: 'y' }], 'B', 'landscape', 'liste', ctx(module('module5')));
    expect(budget.lignes[0]?.[budget.entetes.indexOf('Montant')]).toBe('0 FCFA');
  });

  it.each([
    ['a text', 'abc', `100 FCFA`],
    ['an empty text', '', `100 FCFA`],
    ['a numeric text', '250', `350 FCFA`],
    ['nothing', undefined, `100 FCFA`],
  ])('a total over %s and 100 skips what is not a number', (_cas, valeur, total) => {
    const m = module('module1');
    const d = construireDocument(
      [
        { id: 'a', montant_attendu: valeur },
        { id: 'b', montant_attendu: 100 },
      ],
      'T',
      'portrait',
      'liste',
      ctx(m),
    );
    expect(d.ligneTotaux?.[d.entetes.indexOf('Coût annales / livres')]).toBe(total);
  });

  it('takes alignments from the cell, then the column, then the field default', () => {
    const m = module('module1');
    const reglages = {
      densiteGlobale: 'compact' as const,
      colonnes: { matiere_serie: { h: 'center' as const } },
      cellules: { 'a::matiere_serie': { h: 'right' as const, v: 'top' as const } },
    };
    const d = construireDocument(
      [
        { id: 'a', montant_attendu: 1 },
        { id: 'b', montant_attendu: 2 },
      ],
      'T',
      'portrait',
      'liste',
      { ...ctx(m), reglages },
    );
    expect(d.alignements).toEqual(['center', 'center', 'right', 'left', 'center', 'right']);
    expect(d.alignementsCellules?.[0]?.[1]).toEqual({ h: 'right', v: 'top', pad: 'compact' });
    expect(d.alignementsCellules?.[1]?.[1]).toEqual({ h: 'center', v: 'middle', pad: 'compact' });
    expect(d.densiteTableau).toBe('compact');
  });
});

describe('record sheet', () => {
  it('pairs every field in portrait with fixed widths', () => {
    const m = module('module1');
    const d = construireDocument(exemples(m).slice(0, 1), m.objetCentral, 'portrait', 'fiche', ctx(m));
    expect(d.entetes).toEqual(['Rubrique', 'Information enregistrée']);
    expect(d.largeursColonnes).toEqual(['34%', '66%']);
    expect(d.lignes).toHaveLength(m.champs.length);
    expect(d.reference).toBe('MAT-BAC-001');
    expect(d.signable).toBe(true);
  });

  it.each(MODULES.map((m) => [m.id, m.champs.length]))(
    '%s in landscape splits its %i fields into two halves',
    (id, n) => {
      const m = module(id);
      const d = construireDocument(exemples(m).slice(0, 1), m.objetCentral, 'landscape', 'fiche', ctx(m));
      expect(d.lignes).toHaveLength(Math.ceil(n / 2));
      expect(d.largeursColonnes).toEqual(['19%', '31%', '19%', '31%']);
      const derniere = d.lignes.at(-1) ?? [];
      expect(derniere.slice(2).every((c) => c === '')).toBe(n % 2 === 1);
    },
  );

  it.each([
    ['absent first column', {}, 'abcdefgh'],
    ['empty first column', { code_matiere: '' }, undefined],
    ['filled first column', { code_matiere: 'MAT-9' }, 'MAT-9'],
  ])('reference with %s', (_cas, valeurs, reference) => {
    const m = module('module1');
    const d = construireDocument([{ id: 'abcdefgh-1234', ...valeurs }], 'F', 'portrait', 'fiche', ctx(m));
    expect(d.reference).toBe(reference);
  });

  it('prints "—" for blank values, 0 FCFA for an absent amount, and a decimal comma', () => {
    const m = module('module3');
    const d = construireDocument(
      [{ id: 'z', intitule_sujet: '   ', note_obtenue: 13.5 }],
      'F',
      'portrait',
      'fiche',
      ctx(m),
    );
    const valeur = (libelle: string) => d.lignes.find((l) => l[0] === libelle)?.[1];
    expect(valeur('Session / Sujet')).toBe('—');
    expect(valeur('Note obtenue /20')).toBe('13,5');
    const budget = construireDocument([{ id: 'w' }], 'F', 'portrait', 'fiche', ctx(module('module5')));
    expect(budget.lignes.find((l) => l[0] === 'Montant')?.[1]).toBe('0 FCFA');
  });

  it('gives a summary state when "fiche" is asked for several records', () => {
    const m = module('module2');
    const d = construireDocument(exemples(m), 'T', 'portrait', 'fiche', ctx(m));
    expect(d.entetes).not.toContain('Rubrique');
    expect(d.lignes).toHaveLength(3);
  });
});

describe('a request built by the PDF worker', () => {
  // The worker receives the request as a copy: it must survive structured cloning (no function, such as a
  // computed field's formula) and give back what the module view would have built itself.
  it.each([
    ['module1', 'liste', 'landscape', 3],
    ['module3', 'liste', 'portrait', 3],
    ['module5', 'fiche', 'landscape', 1],
  ] as const)('%s %s in %s, copied as a message, builds the same description', (id, type, orientation, n) => {
    const m = module(id);
    const reglages = { ...REGLAGES_PAR_DEFAUT, densiteGlobale: 'confort' as const };
    const contexte = { ...ctx(m), reglages, devise: 'XAF' };
    const cibles = exemples(m).slice(0, n);
    const copie = structuredClone(demandeDocument(cibles, 'Titre', orientation, type, contexte));
    expect(construireDemande(copie)).toEqual(
      construireDocument(cibles, 'Titre', orientation, type, contexte),
    );
  });

  it('refuses a module it does not know', () => {
    const demande = demandeDocument([], 'T', 'portrait', 'liste', ctx(module('module1')));
    expect(() => construireDemande({ ...demande, moduleId: 'module9' })).toThrow('Module inconnu : module9');
  });
});

describe('blank field form', () => {
  it.each([
    ['module1', 'portrait', 8, 12],
    ['module1', 'landscape', 11, 10],
    ['module4', 'landscape', 11, 10],
  ] as const)('%s in %s: %i columns, %i rows, no computed field', (id, orientation, colonnes, lignes) => {
    const m = module(id);
    const d = construireFicheVierge(m, structureParDefaut(), orientation, AUJOURDHUI);
    expect(d.entetes).toHaveLength(colonnes);
    expect(d.entetes[0]).toBe('Repère');
    expect(d.entetes.slice(-2)).toEqual(['Reporté', 'Réf. app']);
    expect(d.entetes).not.toContain('Reste supports');
    expect(d.lignes).toHaveLength(lignes);
    expect(d.lignes[lignes - 1]?.[0]).toBe(String(lignes));
    expect(d.lignes[0]?.at(-2)).toBe('[ ]');
    expect(d.signable).toBe(false);
    expect(d.reference).toBeUndefined();
    expect(d.dateDocument).toBe('12/06/2026');
  });
});
