import { describe, expect, it } from 'vitest';
import { moduleParId } from '../definition';
import type { DefinitionModule } from '../definition';
import {
  calculerValeurs,
  champsCreationRapide,
  cleBrouillon,
  enregistrementsDuMode,
  lireBrouillon,
  suggestionsReference,
  tablesReferencees,
  valeursCreation,
  valeursEdition,
  versionDeBase,
} from './formulaire-valeurs';

function module(id: string): DefinitionModule {
  const m = moduleParId(id);
  if (!m) throw new Error(id);
  return m;
}

const M1 = module('module1');
const M4 = module('module4');
const MAINTENANT = new Date(2027, 0, 15, 10, 0, 0, 458);

describe('valeursCreation', () => {
  it('gives a new module1 form its code, today, the first options and an empty rest', () => {
    const valeurs = calculerValeurs(M1, valeursCreation(M1, undefined, MAINTENANT));
    expect(valeurs['code_matiere']).toMatch(/^MAT-2027-\d{4}$/);
    expect(valeurs).toMatchObject({
      matiere_serie: '',
      serie_bac: 'Terminale C (Maths-Physique)',
      coefficient: '',
      date_cible: '15/01/2027',
      montant_attendu: '',
      reste_a_payer: 0,
      statut: 'Prioritaire',
      observations: '',
    });
  });

  it('keeps what the draft holds and fills only its missing or empty fields', () => {
    const brouillon = {
      code_matiere: 'MAT-2026-0001',
      date_cible: '01/02/2026',
      matiere_serie: 'SVT',
      serie_bac: '',
    };
    const valeurs = valeursCreation(M1, brouillon, MAINTENANT);
    expect(valeurs).toMatchObject({
      code_matiere: 'MAT-2026-0001',
      date_cible: '01/02/2026',
      matiere_serie: 'SVT',
      serie_bac: 'Terminale C (Maths-Physique)',
      statut: 'Prioritaire',
    });
  });
});

describe('valeursEdition and versionDeBase', () => {
  it('takes every field (empty when missing) and the id, nothing of the envelope', () => {
    const stocke = {
      id: 'ex-module4-3',
      montant_attendu: 5000,
      statut: 'En cours',
      est_exemple: true,
      version_enregistrement: 4,
    };
    const valeurs = valeursEdition(M4, stocke);
    expect(Object.keys(valeurs)).toEqual([...M4.champs.map((c) => c.cle), 'id']);
    expect(valeurs).toMatchObject({
      id: 'ex-module4-3',
      montant_attendu: 5000,
      montant_verse: '',
      statut: 'En cours',
    });
  });

  it.each([
    [{ version_enregistrement: 4 }, 4],
    [{}, 1],
    [{ version_enregistrement: '3' }, 3],
    [{ version_enregistrement: 0 }, 1],
    [{ version_enregistrement: 'x' }, 1],
  ])('base version of %o is %i', (enregistrement, attendu) => {
    expect(versionDeBase(enregistrement)).toBe(attendu);
  });
});

describe('computed fields', () => {
  it.each([
    [8000, 5000, 3000],
    [8000, '', 8000],
    [5000, 8000, 0],
    ['', '', 0],
  ])('reste_a_payer of %s − %s is %s', (attendu, verse, reste) => {
    expect(calculerValeurs(M4, { montant_attendu: attendu, montant_verse: verse })['reste_a_payer']).toBe(
      reste,
    );
  });
});

describe('drafts', () => {
  it.each([
    ['module1', false, 'dorven-draft-module1-op'],
    ['module3', true, 'dorven-draft-module3-form'],
  ])('key of %s (training %s) is %s', (id, formation, cle) => {
    expect(cleBrouillon(id, formation)).toBe(cle);
  });

  it.each([
    ['nothing stored', null, undefined],
    ['unreadable JSON', '{"code_matiere":', undefined],
    ['a list', '[1,2]', undefined],
    ['a bare value', '"texte"', undefined],
    [
      'only plain values of the fields survive',
      JSON.stringify({
        code_matiere: 'MAT-1',
        coefficient: 4,
        id: 'victime',
        op_uuid: 'x',
        statut: { a: 1 },
        inconnu: 'y',
      }),
      { code_matiere: 'MAT-1', coefficient: 4 },
    ],
  ])('%s', (_cas, texte, attendu) => {
    expect(lireBrouillon(M1, texte)).toEqual(attendu);
  });
});

describe('quick creation fields', () => {
  it('offers module1 its first six fields plus the required ones that start empty', () => {
    expect(champsCreationRapide(M1).map((c) => c.cle)).toEqual([
      'code_matiere',
      'matiere_serie',
      'serie_bac',
      'coefficient',
      'chapitre_cle',
      'date_cible',
      'nb_chapitres',
      'montant_attendu',
      'montant_verse',
    ]);
  });

  it('never offers computed or free-text fields', () => {
    const cles = champsCreationRapide(M4).map((c) => c.cle);
    expect(cles).not.toContain('reste_a_payer');
    expect(cles).not.toContain('observations');
  });
});

describe('reference lists', () => {
  it('module4 refers to module1 only; module1 refers to nothing', () => {
    expect(tablesReferencees(M4)).toEqual(['matieres_programme']);
    expect(tablesReferencees(M1)).toEqual([]);
  });

  it('suggests the display labels of the target records, each once, blanks left out', () => {
    const enregistrements = [...M1.exemples, { code_matiere: 'MAT-BAC-001' }, { id: '' }];
    expect(suggestionsReference(enregistrements).map((s) => s.valeur)).toEqual([
      'MAT-BAC-001',
      'MAT-BAC-002',
      'MAT-BAC-003',
    ]);
  });

  it('names each suggested subject beside its code, the code staying the value', () => {
    const enregistrements = [
      { code_matiere: 'MAT-BAC-001', matiere_serie: '' },
      ...M1.exemples,
      { code_matiere: 'MAT-BAC-009', matiere_serie: 'MAT-BAC-009' },
    ];
    expect(suggestionsReference(enregistrements, 'matieres_programme')).toEqual([
      { valeur: 'MAT-BAC-001', nom: 'Mathématiques — Analyse, Nombres complexes & Probabilités' },
      { valeur: 'MAT-BAC-002', nom: 'Sciences Physiques et Chimie' },
      { valeur: 'MAT-BAC-003', nom: 'SVT — Génétique, Immunologie et Géologie' },
      { valeur: 'MAT-BAC-009', nom: '' },
    ]);
  });

  it('keeps the records of the mode, most recently modified first, equal times in stored order', () => {
    const liste = [
      { id: 'a', modifie_le: '2026-11-21T08:00:00.000Z' },
      { id: 'b', modifie_le: '2026-11-22T08:00:00.000Z', est_formation: false },
      { id: 'c', modifie_le: '2026-11-23T08:00:00.000Z', est_formation: true },
      { id: 'd', modifie_le: '2026-11-21T08:00:00.000Z' },
    ];
    expect(enregistrementsDuMode(liste, false).map((e) => e.id)).toEqual(['b', 'a', 'd']);
    expect(enregistrementsDuMode(liste, true).map((e) => e.id)).toEqual(['c']);
  });

  it.each([
    ['frozen records, one replaced by its new version', true],
    ['plain records, one changed in place', false],
  ])('orders %s again by their new times', (_cas, figes) => {
    const liste = ['a', 'b', 'c'].map((id, i) => ({ id, modifie_le: `2026-11-2${i}T08:00:00.000Z` }));
    if (figes) liste.forEach((e) => Object.freeze(e));
    expect(enregistrementsDuMode(liste, false).map((e) => e.id)).toEqual(['c', 'b', 'a']);
    expect(enregistrementsDuMode([...liste], false).map((e) => e.id)).toEqual(['c', 'b', 'a']);
    if (figes) liste[1] = Object.freeze({ id: 'b', modifie_le: '2026-11-29T08:00:00.000Z' });
    else (liste[1] as { modifie_le: string }).modifie_le = '2026-11-29T08:00:00.000Z';
    expect(enregistrementsDuMode(liste, false).map((e) => e.id)).toEqual(['b', 'c', 'a']);
    expect(enregistrementsDuMode(liste, true)).toEqual([]);
  });
});
