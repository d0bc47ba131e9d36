import { describe, expect, it } from 'vitest';
import { joursAvecElements } from './elements-semaine';
import { afficherMinutes, minutesSemaine } from './minutes-semaine';
import { lireCleJour } from './semaine';

const LUNDI = lireCleJour('2026-12-14')!;
const MARDI = lireCleJour('2026-12-15')!;

function seance(id: string, date: string, code: string, duree: unknown, statut: string, creneau = '9h') {
  return {
    id,
    date_seance: date,
    code_matiere: code,
    duree_minutes: duree,
    statut,
    creneau_horaire: creneau,
  };
}

describe("the week's minutes per subject", () => {
  const tables = {
    matieres_programme: [
      { id: 'm1', code_matiere: 'MAT-1', matiere_serie: 'Mathématiques', coefficient: 4 },
      { id: 'm2', code_matiere: 'MAT-2', matiere_serie: 'Philosophie', coefficient: 'deux' },
    ],
    planning_revisions: [
      seance('a', '14/12/2026', 'MAT-1', 90, 'Terminé'),
      seance('b', '16/12/2026', 'mat-1', 60, 'Planifié'),
      seance('c', '17/12/2026', 'MAT-2', 30, 'Terminé'),
      // Its length comes from the slot.
      seance('d', '18/12/2026', 'MAT-3', '', 'Terminé', '14h-15h30'),
      // Unknown length: counted as a session, adds no minutes.
      seance('e', '18/12/2026', 'MAT-3', '', 'Planifié', 'soir'),
      seance('f', '18/12/2026', 'MAT-1', 60, 'Annulée'),
      seance('g', '21/12/2026', 'MAT-1', 60, 'Terminé'),
    ],
  };

  it('sums planned and done minutes per subject, heaviest coefficient first', () => {
    const minutes = minutesSemaine(tables, joursAvecElements(tables, LUNDI, MARDI));
    expect(minutes.matieres.map((m) => [m.nom, m.coefficient, m.prevues, m.faites])).toEqual([
      ['Mathématiques', 4, 150, 90],
      ['MAT-3', undefined, 90, 90],
      ['Philosophie', undefined, 30, 30],
    ]);
    expect([minutes.prevues, minutes.faites]).toEqual([270, 210]);
  });

  it('weights the progress by coefficient, an unreadable coefficient counting as 1', () => {
    const minutes = minutesSemaine(tables, joursAvecElements(tables, LUNDI, MARDI));
    // (4×90 + 90 + 30) / (4×150 + 90 + 30)
    expect(minutes.avancementPondere).toBeCloseTo(480 / 720, 10);
    expect(minutes.matieres.map((m) => m.partCoefficient)).toEqual([4 / 6, 1 / 6, 1 / 6]);
    expect(minutes.matieres[0]!.partPrevue).toBeCloseTo(150 / 270, 10);
  });

  it('has no progress for an empty week', () => {
    const vide = { planning_revisions: [] };
    expect(minutesSemaine(vide, joursAvecElements(vide, LUNDI, MARDI))).toEqual({
      matieres: [],
      prevues: 0,
      faites: 0,
      avancementPondere: undefined,
    });
  });

  it.each([
    [45, '45 min'],
    [60, '1 h'],
    [90, '1 h 30'],
    [125, '2 h 05'],
  ])('%d minutes read "%s"', (n, texte) => {
    expect(afficherMinutes(n)).toBe(texte);
  });
});
