import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import {
  APPLICATION,
  MODULES,
  aSuffixeDevise,
  codeReference,
  dateDuJour,
  estAffichageMontant,
  resteAPayer,
  valeurAuto,
  type DefinitionChamp,
} from './index';

describe('application definition', () => {
  it('declares the five registers in order, each with a coherent shape', () => {
    expect(MODULES.map((m) => [m.id, m.table, m.nomCourt])).toEqual([
      ['module1', 'matieres_programme', 'Programme'],
      ['module2', 'planning_revisions', 'Révisions'],
      ['module3', 'annales_bacs_blancs', 'Annales & Notes'],
      ['module4', 'epreuves_dossier_bac', 'Convocations'],
      ['module5', 'budget_bac', 'Budget Bac'],
    ]);
    for (const module of MODULES) {
      const cles = module.champs.map((c) => c.cle);
      expect(new Set(cles).size).toBe(cles.length);
      expect(module.champs.filter((c) => c.type === 'statut').map((c) => c.cle)).toEqual(['statut']);
      expect(module.colonnes).toHaveLength(6);
      expect(cles).toEqual(expect.arrayContaining([...module.colonnes, module.triDefaut.colonne]));
      expect(module.documents).toHaveLength(1);
      expect(module.exemples).toHaveLength(3);
      for (const exemple of module.exemples) {
        // Example rows hold every field except the computed ones, which are filled when they are loaded.
        const attendues = module.champs.filter((c) => c.type !== 'calcule').map((c) => c.cle);
        expect(Object.keys(exemple).sort()).toEqual(attendues.sort());
        for (const champ of module.champs.filter((c) => c.options)) {
          expect(champ.options).toContain(exemple[champ.cle]);
        }
      }
    }
  });

  it('shows as amounts, and suffixes with the currency, exactly the money fields and what is left to pay', () => {
    const montants = MODULES.flatMap((m) =>
      m.champs.filter(estAffichageMontant).map((c) => `${m.id}.${c.cle}`),
    );
    const suffixes = MODULES.flatMap((m) => m.champs.filter(aSuffixeDevise).map((c) => `${m.id}.${c.cle}`));
    const attendus = [
      'module1.montant_attendu',
      'module1.montant_verse',
      'module1.reste_a_payer',
      'module4.montant_attendu',
      'module4.montant_verse',
      'module4.reste_a_payer',
      'module5.montant_mvt',
    ];
    expect(montants).toEqual(attendus);
    expect(suffixes).toEqual(attendus);
  });

  it.each<[Pick<DefinitionChamp, 'cle' | 'libelle' | 'type'>, boolean, boolean]>([
    [{ cle: 'x', libelle: 'Écart (F CFA)', type: 'calcule' }, false, true],
    [{ cle: 'x', libelle: 'Écart FCFA', type: 'calcule' }, false, true],
    [{ cle: 'x', libelle: 'Écart en xof', type: 'calcule' }, false, true],
    [{ cle: 'x', libelle: 'FCFAX', type: 'calcule' }, false, false],
    [{ cle: 'Total_Moyenne', libelle: 'Moyenne', type: 'calcule' }, true, false],
    [{ cle: 'pct_reste', libelle: 'Part', type: 'calcule' }, true, false],
    [{ cle: 'solde_net', libelle: 'Solde', type: 'calcule' }, false, true],
    [{ cle: 'valeur_stock', libelle: 'Valeur', type: 'calcule' }, true, false],
    [{ cle: 'montant_total', libelle: 'Montant', type: 'decimal' }, false, false],
  ])('money rules for %o: amount %s, currency suffix %s', (champ, montant, suffixe) => {
    expect(estAffichageMontant(champ)).toBe(montant);
    expect(aSuffixeDevise(champ)).toBe(suffixe);
  });
});

describe('automatic values and the computed field', () => {
  it('builds reference codes from the local year and the last four digits of the millisecond clock', () => {
    const instant = new Date(2027, 4, 3, 10, 0, 0);
    const code = codeReference('MAT', instant);
    const chiffres = String(instant.getTime() % 10000).padStart(4, '0');
    expect(code).toBe(`MAT-2027-${chiffres}`);
    // Ten seconds later to the millisecond: the same code, since no uniqueness is sought.
    expect(codeReference('MAT', new Date(instant.getTime() + 10_000))).toBe(code);
    expect(codeReference('MAT', new Date(Date.UTC(2027, 5, 1, 12, 0, 0, 458)))).toMatch(/^MAT-2027-0458$/);
  });

  it.each([
    [new Date(2027, 2, 5), '05/03/2027'],
    [new Date(2026, 11, 31, 23, 59), '31/12/2026'],
  ])('writes today %s as %s', (jour, attendu) => {
    expect(dateDuJour(jour)).toBe(attendu);
    expect(valeurAuto({ genre: 'date-du-jour' }, jour)).toBe(attendu);
  });

  it.each([
    [9500, 9500, 0],
    [8000, 5000, 3000],
    [5000, '', 5000],
    [1000, 2000, 0],
    ['abc', 10, 0],
    ['12.5', 2, 10.5],
    [undefined, undefined, 0],
  ])('reste_a_payer of %s expected and %s paid is %s', (attendu, verse, reste) => {
    expect(resteAPayer({ montant_attendu: attendu, montant_verse: verse })).toBe(reste);
  });
});

describe('entry document', () => {
  it('describes the application with its stated purpose', () => {
    const html = readFileSync(new URL('../../assets/index.html', import.meta.url), 'utf-8');
    const description = /<meta\s+name="description"\s+content="([^"]*)"/.exec(html)?.[1];
    expect(description).toBe(APPLICATION.finalite);
  });
});
