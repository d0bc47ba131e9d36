import { describe, expect, it } from 'vitest';
import { MODULES, type DefinitionModule } from '../definition';
import { couleurBadge } from './badge-statut';
import { estTelephone } from './ecran-telephone';
import { completerCalcules } from './enveloppe';
import { calculerIndicateurs } from './indicateurs';
import { libelleCompteur, lignesIndicateurs, texteIndicateur } from './liste-indicateurs';
import {
  FILTRE_TOUS,
  filtrerEnregistrements,
  IndexRecherche,
  normaliserRecherche,
  texteEnregistrement,
} from './liste-recherche';
import { cleDate, preparerRangs, trierEnregistrements, triApresClic } from './liste-tri';
import type { Enregistrement } from './types';

function module(id: string): DefinitionModule {
  const trouve = MODULES.find((m) => m.id === id);
  if (!trouve) throw new Error(id);
  return trouve;
}

/** The example rows as the example generation stores them, most recently modified first. */
function exemples(id: string): Enregistrement[] {
  const m = module(id);
  return m.exemples.map((valeurs, i) => ({
    ...completerCalcules(m, valeurs),
    id: `ex-${id}-${i + 1}`,
    op_uuid: `op-ex-${id}-${i + 1}`,
    version_enregistrement: 1,
    cree_le: '2026-11-20T10:00:00.000Z',
    modifie_le: '2026-11-20T10:00:00.000Z',
    est_exemple: true,
    est_formation: false,
  }));
}

function reel(id: string, valeurs: Record<string, unknown>): Enregistrement {
  return {
    id,
    op_uuid: `op-${id}`,
    version_enregistrement: 1,
    cree_le: '2026-11-21T10:00:00.000Z',
    modifie_le: '2026-11-21T10:00:00.000Z',
    est_exemple: false,
    est_formation: false,
    ...valeurs,
  };
}

function range(debut: number, fin: number): string[] {
  return Array.from({ length: fin - debut }, (_, i) => `r${debut + i}`);
}

function chercher(enregistrements: Enregistrement[], recherche: string, filtreStatut = FILTRE_TOUS) {
  return filtrerEnregistrements(
    enregistrements,
    { cleStatut: 'statut', filtreStatut, recherche },
    new IndexRecherche(enregistrements),
  ).map((e) => e.id);
}

describe('search', () => {
  it.each([
    ['Épreuve', 'epreuve'],
    ['  ÉLÈVE Noël ', 'eleve noel'],
    ['Maîtrisé', 'maitrise'],
    ['ŒUVRE', 'œuvre'],
    ['plain ascii', 'plain ascii'],
  ])('normalises %j to %j', (texte, attendu) => {
    expect(normaliserRecherche(texte)).toBe(attendu);
  });

  it('joins every value, envelope included, with missing values as empty text', () => {
    expect(texteEnregistrement({ a: 'x', b: null, c: 3, d: undefined, e: true })).toBe('x  3  true');
  });

  it.each([
    [
      'epreuve finds "Épreuve" whatever the accents and case',
      'module4',
      'EPREUVE',
      ['ex-module4-2', 'ex-module4-3'],
    ],
    [
      '"true" finds every example through the envelope',
      'module1',
      'true',
      ['ex-module1-1', 'ex-module1-2', 'ex-module1-3'],
    ],
    ['an id is searchable', 'module2', 'ex-module2-3', ['ex-module2-3']],
    ['numbers are searched as text', 'module3', '13.5', ['ex-module3-1']],
    ['a blank term keeps everything', 'module5', '   ', ['ex-module5-1', 'ex-module5-2', 'ex-module5-3']],
    ['nothing matches', 'module5', 'zzz', []],
  ])('%s', (_cas, id, recherche, attendu) => {
    expect(chercher(exemples(id), recherche)).toEqual(attendu);
  });

  it('filters on the exact status text before searching', () => {
    const lignes = exemples('module2');
    expect(chercher(lignes, '', 'En cours')).toEqual(['ex-module2-2']);
    expect(chercher(lignes, '', 'en cours')).toEqual([]);
    expect(chercher(lignes, 'rev-bac', 'Terminé')).toEqual(['ex-module2-3']);
  });

  it('indexes in slices that stop when asked and resume, answering searches meanwhile', () => {
    const lignes = Array.from({ length: 300 }, (_, i) =>
      Object.freeze(reel(`r${i}`, { chapitre_cle: `Thème ${i}` })),
    );
    const index = new IndexRecherche(lignes);
    expect(index.preparerTranche(() => false)).toBe(false);
    const criteres = { cleStatut: undefined, filtreStatut: FILTRE_TOUS, recherche: 'THEME 29' };
    expect(filtrerEnregistrements(lignes, criteres, index).map((e) => e.id)).toEqual([
      'r29',
      ...range(290, 300),
    ]);
    expect(index.preparerTranche(() => true)).toBe(true);
    expect(index.preparerTranche(() => false)).toBe(true);
  });

  it('finds a written record by its new text, frozen or not, through a new index', () => {
    const criteres = { cleStatut: undefined, filtreStatut: FILTRE_TOUS, recherche: 'algèbre' };
    for (const figer of [(e: Enregistrement) => Object.freeze(e), (e: Enregistrement) => e]) {
      const avant = [figer(reel('a', { chapitre_cle: 'Géométrie' }))];
      expect(filtrerEnregistrements(avant, criteres, new IndexRecherche(avant))).toEqual([]);
      const apres = [figer({ ...avant[0], chapitre_cle: 'Algèbre' } as Enregistrement)];
      expect(filtrerEnregistrements(apres, criteres, new IndexRecherche(apres))).toEqual(apres);
    }
  });

  it('ignores the status filter for a module without status field', () => {
    const lignes = exemples('module2');
    const garde = filtrerEnregistrements(
      lignes,
      { cleStatut: undefined, filtreStatut: 'x', recherche: '' },
      new IndexRecherche(lignes),
    );
    expect(garde).toHaveLength(3);
  });
});

describe('sort', () => {
  const m1 = module('module1');
  const m2 = module('module2');

  it.each([
    [
      'dates chronologically, ascending',
      m2,
      'date_seance',
      'asc',
      ['ex-module2-3', 'ex-module2-1', 'ex-module2-2'],
    ],
    [
      'dates chronologically, descending',
      m2,
      'date_seance',
      'desc',
      ['ex-module2-2', 'ex-module2-1', 'ex-module2-3'],
    ],
    ['amounts numerically', m1, 'montant_attendu', 'asc', ['ex-module1-3', 'ex-module1-2', 'ex-module1-1']],
    [
      'text with French collation (É before R)',
      m2,
      'theme_revise',
      'asc',
      ['ex-module2-1', 'ex-module2-3', 'ex-module2-2'],
    ],
  ] as const)('%s', (_cas, m, colonne, sens, attendu) => {
    const tries = trierEnregistrements(m, exemples(m.id), { triColonne: colonne, triSens: sens });
    expect(tries.map((e) => e.id)).toEqual(attendu);
  });

  it('counts empty, missing and non-numeric values as 0 in a number column', () => {
    const lignes = [
      reel('a', { coefficient: 3 }),
      reel('b', { coefficient: '' }),
      reel('c', {}),
      reel('d', { coefficient: -2 }),
      reel('e', { coefficient: 'abc' }),
      reel('f', { coefficient: '10' }),
    ];
    const tries = trierEnregistrements(m1, lignes, { triColonne: 'coefficient', triSens: 'asc' });
    expect(tries.map((e) => e.id)).toEqual(['d', 'b', 'c', 'e', 'a', 'f']);
  });

  it('keeps the incoming order of equal rows in both directions', () => {
    const lignes = ['a', 'b', 'c', 'd'].map((id, i) => reel(id, { serie_bac: i % 2 === 0 ? 'X' : 'Y' }));
    const asc = trierEnregistrements(m1, lignes, { triColonne: 'serie_bac', triSens: 'asc' });
    const desc = trierEnregistrements(m1, lignes, { triColonne: 'serie_bac', triSens: 'desc' });
    expect(asc.map((e) => e.id)).toEqual(['a', 'c', 'b', 'd']);
    expect(desc.map((e) => e.id)).toEqual(['b', 'd', 'a', 'c']);
  });

  it('ranks a list once per column, and another list (after a write) afresh', () => {
    const avant = ['b', 'c', 'a'].map((t) => reel(t, { chapitre_cle: t }));
    for (const _etape of preparerRangs(m1, avant, 'chapitre_cle')) void _etape;
    const tri = { triColonne: 'chapitre_cle', triSens: 'desc' } as const;
    expect(trierEnregistrements(m1, avant, tri).map((e) => e.id)).toEqual(['c', 'b', 'a']);
    // The same rows after one changed: a new array, whose ranks are not the old ones.
    const apres = avant.map((e) => (e.id === 'a' ? reel('a', { chapitre_cle: 'z' }) : e));
    expect(trierEnregistrements(m1, apres, tri).map((e) => e.id)).toEqual(['a', 'c', 'b']);
    expect(trierEnregistrements(m1, avant, { ...tri, triSens: 'asc' }).map((e) => e.id)).toEqual([
      'a',
      'b',
      'c',
    ]);
  });

  it('orders French text with accents next to their base letter', () => {
    const lignes = ['zèbre', 'Élan', 'abricot', 'étude', 'Eau'].map((t) => reel(t, { chapitre_cle: t }));
    const tries = trierEnregistrements(m1, lignes, { triColonne: 'chapitre_cle', triSens: 'asc' });
    expect(tries.map((e) => e.id)).toEqual(['abricot', 'Eau', 'Élan', 'étude', 'zèbre']);
  });

  it.each([
    ['29/11/2026', '2026-11-29'],
    ['1/2/2026', '1/2/2026'],
    ['', ''],
    [undefined, ''],
  ])('date key of %j is %j', (valeur, attendu) => {
    expect(cleDate(valeur)).toBe(attendu);
  });

  it.each([
    [{ triColonne: 'a', triSens: 'asc' }, 'a', { triColonne: 'a', triSens: 'desc' }],
    [{ triColonne: 'a', triSens: 'desc' }, 'a', { triColonne: 'a', triSens: 'asc' }],
    [{ triColonne: 'a', triSens: 'desc' }, 'b', { triColonne: 'b', triSens: 'asc' }],
  ] as const)('a click from %j on %s gives %j', (avant, cle, apres) => {
    expect(triApresClic(avant, cle)).toEqual(apres);
  });
});

describe('indicator rows and header count', () => {
  const m1 = module('module1');
  const premier = reel('r1', { montant_verse: 1000, reste_a_payer: 500, statut: 'Maîtrisé' });

  it('leaves the examples out once a real row is displayed', () => {
    const affichees = [premier, ...exemples('module1')];
    const valeurs = calculerIndicateurs(m1, lignesIndicateurs(affichees)).map((i) => i.valeur);
    expect(valeurs).toEqual([1000, 500, 0, 1]);
    expect(libelleCompteur(affichees, true)).toBe('4 éléments');
  });

  it('uses the examples when they are all that is displayed', () => {
    const affichees = exemples('module1');
    const valeurs = calculerIndicateurs(m1, lignesIndicateurs(affichees)).map((i) => i.valeur);
    expect(valeurs).toEqual([21000, 3000, 1, 3]);
    expect(libelleCompteur(affichees, true)).toBe('3 éléments (exemples)');
  });

  it.each([
    [[], true, '0 élément'],
    [[premier], true, '1 élément'],
    [[premier], false, '1 élément · Lecture seule'],
    [exemples('module1').slice(0, 1), false, '1 élément (exemples) · Lecture seule'],
  ])('counts %# as %j', (affichees, peutEcrire, attendu) => {
    expect(libelleCompteur(affichees, peutEcrire)).toBe(attendu);
  });

  it.each([
    [{ libelle: 'x', valeur: 21000, estMontant: true, unite: undefined }, '21\u00a0000 FCFA'],
    [{ libelle: 'x', valeur: Number.NaN, estMontant: true, unite: undefined }, '0 FCFA'],
    [{ libelle: 'x', valeur: 3, estMontant: false, unite: undefined }, '3'],
    [{ libelle: 'x', valeur: 3, estMontant: false, unite: 'h' }, '3 h'],
  ])('card value %#', (indicateur, attendu) => {
    expect(texteIndicateur(indicateur, 'FCFA')).toBe(attendu);
  });
});

describe('status badge colour', () => {
  it.each([
    ['Planifié', 'orange'],
    ['En cours', 'orange'],
    ['Terminé', 'vert'],
    ['Validé', 'vert'],
    ['Payé', 'vert'],
    ['Annulée', 'rouge'],
    ['En retard', 'rouge'],
    ['Archivé', 'gris'],
    ['Objectif atteint', 'bleu'],
    ['Encaissé', 'bleu'],
    ['Prioritaire', 'bleu'],
    ['', 'bleu'],
    [undefined, 'bleu'],
  ])('%j is %s', (statut, couleur) => {
    expect(couleurBadge(statut)).toBe(couleur);
  });

  it('paints only the planned, running, finished, validated and paid options of this definition', () => {
    const colores = MODULES.flatMap((m) =>
      m.champs.filter((c) => c.type === 'statut').flatMap((c) => c.options ?? []),
    )
      .filter((option) => couleurBadge(option) !== 'bleu')
      .sort();
    expect(colores).toEqual(['En cours', 'En cours', 'Payé', 'Planifié', 'Terminé', 'Validé', 'Validé']);
  });
});

describe('phone detection', () => {
  it.each([
    [639, 900, false, true],
    [640, 900, false, false],
    [920, 500, true, true],
    [921, 500, true, false],
    [900, 501, true, false],
    [900, 400, false, false],
  ])('%d×%d, coarse pointer %s → %s', (largeur, hauteur, pointeurGrossier, attendu) => {
    expect(estTelephone({ largeur, hauteur, pointeurGrossier })).toBe(attendu);
  });
});
