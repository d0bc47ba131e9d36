import { describe, expect, it } from 'vitest';
import type { ValeursEnregistrement } from '../definition';
import { cleJour } from '../objectif/dates-jour';
import { lireCleJour } from './semaine';
import { joursAvecElements, retardsAvant, seancesEnRetard, tablesDuMode } from './elements-semaine';

const jour = (cle: string) => lireCleJour(cle)!;
const MARDI = jour('2026-12-15');
const LUNDI = jour('2026-12-14');

const matiere = (code: string, nom: string, coefficient: unknown, modifie = '2026-01-01') => ({
  id: `m-${code}-${modifie}`,
  code_matiere: code,
  matiere_serie: nom,
  coefficient,
  modifie_le: modifie,
});

let numero = 0;
function seance(date: string, creneau: string, valeurs: ValeursEnregistrement = {}): ValeursEnregistrement {
  numero += 1;
  return {
    id: `s${numero}`,
    code_seance: `PLA-${String(numero).padStart(3, '0')}`,
    date_seance: date,
    code_matiere: 'MAT-1',
    type_revision: 'Fiche de synthèse',
    theme_revise: `Séance ${creneau}`,
    creneau_horaire: creneau,
    duree_minutes: 60,
    statut: 'Planifié',
    ...valeurs,
  };
}

function tables(seances: ValeursEnregistrement[], autres: Record<string, ValeursEnregistrement[]> = {}) {
  return {
    matieres_programme: [matiere('MAT-1', 'Mathématiques', 4), matiere('MAT-2', 'Physique', 2)],
    planning_revisions: seances,
    ...autres,
  };
}

describe('the elements of a week', () => {
  it('orders a day by the start of its slot, untimed slots last', () => {
    const semaine = joursAvecElements(
      tables([
        seance('15/12/2026', 'Après les cours'),
        seance('15/12/2026', '16h30'),
        seance('15/12/2026', '16:15'),
        seance('15/12/2026', '16h'),
        seance('15/12/2026', '8h00 - 10h00'),
      ]),
      LUNDI,
      MARDI,
    );
    expect(semaine[1]!.elements.map((e) => e.titre)).toEqual([
      'Séance 8h00 - 10h00',
      'Séance 16h',
      'Séance 16:15',
      'Séance 16h30',
      'Séance Après les cours',
    ]);
  });

  it('puts each register on its own date field, within the week only', () => {
    const semaine = joursAvecElements(
      tables([seance('20/12/2026', '9h'), seance('21/12/2026', '9h'), seance('13/12/2026', '9h')], {
        annales_bacs_blancs: [
          { id: 'a1', code_epreuve: 'ANN-1', date_composition: '14/12/2026', code_matiere: 'MAT-2' },
        ],
        epreuves_dossier_bac: [
          { id: 'e1', code_convocation: 'EPR-1', date_epreuve: '18/12/2026', intitule_obligation: 'Oral' },
          { id: 'e2', code_convocation: 'EPR-2', date_epreuve: '18/12/2026', statut: 'Annulée' },
        ],
      }),
      LUNDI,
      MARDI,
    );
    expect(semaine.map((j) => [j.cle, j.elements.map((e) => `${e.genre}:${e.reference}`)])).toEqual([
      ['2026-12-14', ['composition:ANN-1']],
      ['2026-12-15', []],
      ['2026-12-16', []],
      ['2026-12-17', []],
      ['2026-12-18', ['epreuve:EPR-1']],
      ['2026-12-19', []],
      ['2026-12-20', ['seance:PLA-' + String(numero - 2).padStart(3, '0')]],
    ]);
    expect(semaine[0]!.elements[0]!.matiere).toBe('Physique');
  });

  it('names the subject from the programme, the latest chapter winning, else shows the code', () => {
    const t = {
      matieres_programme: [
        matiere('MAT-1', 'Maths (ancien)', 4, '2026-01-01'),
        matiere(' mat-1 ', 'Mathématiques', 4, '2026-06-01'),
      ],
      planning_revisions: [
        seance('15/12/2026', '9h'),
        seance('15/12/2026', '10h', { code_matiere: 'MAT-9' }),
      ],
    };
    expect(joursAvecElements(t, LUNDI, MARDI)[1]!.elements.map((e) => e.matiere)).toEqual([
      'Mathématiques',
      'MAT-9',
    ]);
  });

  it.each([
    ['planned, yesterday', '14/12/2026', 'Planifié', true],
    ['planned, a month ago', '15/11/2026', 'Planifié', true],
    ['planned, today', '15/12/2026', 'Planifié', false],
    ['in progress, yesterday', '14/12/2026', 'En cours', false],
    ['done, yesterday', '14/12/2026', 'Terminé', false],
    ['cancelled, yesterday', '14/12/2026', 'Annulée', false],
    ['unreadable date', '31/02/2026', 'Planifié', false],
  ])('a session %s is late: %s', (_cas, date, statut, enRetard) => {
    expect(seancesEnRetard(tables([seance(date, '9h', { statut })]), MARDI)).toBe(enRetard ? 1 : 0);
  });

  it.each([
    ['none late', ['15/12/2026'], 0, undefined],
    ['late in the week shown only', ['14/12/2026'], 0, undefined],
    ['late two and five weeks before', ['01/12/2026', '10/11/2026', '14/12/2026'], 2, '2026-11-10'],
  ])('late sessions before the week shown: %s', (_cas, dates, nombre, plusAncien) => {
    const { nombre: n, plusAncien: jourAncien } = retardsAvant(
      tables(dates.map((d) => seance(d, '9h'))),
      LUNDI,
      MARDI,
    );
    expect([n, jourAncien ? cleJour(jourAncien) : undefined]).toEqual([nombre, plusAncien]);
  });

  it('shows late sessions as such in their week', () => {
    const semaine = joursAvecElements(tables([seance('14/12/2026', '9h')]), LUNDI, MARDI);
    expect(semaine[0]!.elements[0]!.enRetard).toBe(true);
  });

  it('keeps training records and real records apart', () => {
    const t = tables([seance('15/12/2026', '9h'), seance('15/12/2026', '10h', { est_formation: true })]);
    const reelles = joursAvecElements(tablesDuMode(t, false), LUNDI, MARDI)[1]!.elements;
    const formation = joursAvecElements(tablesDuMode(t, true), LUNDI, MARDI)[1]!.elements;
    expect(reelles.map((e) => e.titre)).toEqual(['Séance 9h']);
    expect(formation.map((e) => e.titre)).toEqual(['Séance 10h']);
  });
});
