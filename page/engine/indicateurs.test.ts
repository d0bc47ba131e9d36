import { describe, expect, it } from 'vitest';
import { MODULES, type DefinitionModule } from '../definition';
import { completerCalcules } from './enveloppe';
import { calculerIndicateurs } from './indicateurs';

function module(id: string): DefinitionModule {
  const trouve = MODULES.find((m) => m.id === id);
  if (!trouve) throw new Error(id);
  return trouve;
}

function exemples(id: string) {
  return module(id).exemples.map((e) => completerCalcules(module(id), e));
}

function valeurs(id: string, enregistrements: readonly Record<string, unknown>[]) {
  return calculerIndicateurs(module(id), enregistrements).map((i) => [i.libelle, i.valeur, i.estMontant]);
}

describe('indicators over the example rows', () => {
  it.each([
    [
      'module1',
      [
        ['Total encaissé', 21000, true],
        ['Reste à recouvrer', 3000, true],
        ['Programme (Prioritaire)', 1, false],
        ['Total programme', 3, false],
      ],
    ],
    [
      'module2',
      [
        ['Révisions (Planifié)', 1, false],
        ['Total révisions', 3, false],
      ],
    ],
    [
      'module3',
      [
        ['Annales & Notes (Objectif atteint)', 1, false],
        ['Total annales & notes', 3, false],
      ],
    ],
    [
      'module4',
      [
        ['Total encaissé', 18000, true],
        ['Reste à recouvrer', 5000, true],
        ['Convocations (Prêt)', 1, false],
        ['Total convocations', 3, false],
      ],
    ],
    [
      'module5',
      [
        ['Total entrées', 55000, true],
        ['Total sorties', 34500, true],
        ['Solde net', 20500, true],
        ['Budget Bac (Payé)', 2, false],
      ],
    ],
  ])('%s', (id, attendus) => {
    expect(valeurs(id, exemples(id))).toEqual(attendus);
  });
});

describe('indicator edge cases', () => {
  it('counts a movement with an empty or unknown direction as an exit', () => {
    const lignes = [
      { type_mouvement: 'ENTRÉE', montant_mvt: 100, statut: 'Encaissé' },
      { type_mouvement: '', montant_mvt: 30, statut: 'Payé' },
      { montant_mvt: 20, statut: 'Payé' },
      { type_mouvement: 'Sortie', montant_mvt: '', statut: 'Prévu' },
    ];
    expect(valeurs('module5', lignes).map(([, v]) => v)).toEqual([100, 50, 50, 2]);
  });

  it('leaves "Annulée" records out of every sum but keeps them in the totals', () => {
    const annulee = { montant_attendu: 700, montant_verse: 200, reste_a_payer: 500, statut: 'Annulée' };
    expect(valeurs('module1', [...exemples('module1'), annulee]).map(([, v]) => v)).toEqual([
      21000, 3000, 1, 4,
    ]);
    expect(valeurs('module4', [...exemples('module4'), annulee]).map(([, v]) => v)).toEqual([
      18000, 5000, 1, 4,
    ]);
    const sortieAnnulee = { type_mouvement: 'Sortie', montant_mvt: 9999, statut: 'Annulée' };
    expect(valeurs('module5', [...exemples('module5'), sortieAnnulee]).map(([, v]) => v)).toEqual([
      55000, 34500, 20500, 2,
    ]);
    // The comparison is exact: another spelling is an ordinary status.
    expect(valeurs('module1', [{ ...annulee, statut: 'annulée' }])[0]?.[1]).toBe(200);
  });

  it('yields a non-number when an imported amount is not a number', () => {
    const [encaisse] = valeurs('module1', [{ montant_verse: '12 000 FCFA', statut: 'Prioritaire' }]);
    expect(encaisse?.[1]).toBeNaN();
  });
});
