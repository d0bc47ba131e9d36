import { describe, expect, it } from 'vitest';
import { changementsAction } from './actions-seance';
import { rappelsAVenir, resumeDuJour } from './rappels';
import { lireCleJour } from './semaine';

const MAINTENANT = new Date(2026, 11, 15, 15, 45);
const MARDI = lireCleJour('2026-12-15')!;

function seance(id: string, date: string, creneau: string, statut = 'Planifié', extra = {}) {
  return {
    id,
    date_seance: date,
    creneau_horaire: creneau,
    statut,
    code_matiere: 'MAT-2',
    type_revision: 'Fiche de synthèse',
    duree_minutes: 90,
    theme_revise: 'Dosages',
    ...extra,
  };
}

const PROGRAMME = [{ id: 'm', code_matiere: 'MAT-2', matiere_serie: 'Physique', coefficient: 4 }];

describe('desktop reminders', () => {
  it('reminds 30 minutes before each timed session still to come, in order', () => {
    const rappels = rappelsAVenir(
      {
        matieres_programme: PROGRAMME,
        planning_revisions: [
          seance('demain', '16/12/2026', '8h'),
          seance('bientot', '15/12/2026', '16h00 - 17h30'),
          seance('passee', '15/12/2026', '15h30'),
          seance('tard', '15/12/2026', '18:30'),
        ],
      },
      MAINTENANT,
    );
    expect(rappels.map((r) => [r.titre, new Date(r.instant).toTimeString().slice(0, 5), r.jour])).toEqual([
      ['Séance à 16h : Physique', '15:30', '2026-12-15'],
      ['Séance à 18h30 : Physique', '18:00', '2026-12-15'],
      ['Séance à 8h : Physique', '07:30', '2026-12-16'],
    ]);
    expect(rappels[0]!.corps).toBe('Fiche de synthèse · 1 h 30 · Dosages');
  });

  it.each([
    ['a finished session', seance('x', '15/12/2026', '17h', 'Terminé')],
    ['a cancelled session', seance('x', '15/12/2026', '17h', 'Annulée')],
    ['a training session', seance('x', '15/12/2026', '17h', 'Planifié', { est_formation: true })],
    ['a session without a time', seance('x', '15/12/2026', 'en fin de journée')],
    ['a session beyond the next two days', seance('x', '18/12/2026', '17h')],
  ])('gives no reminder for %s', (_cas, s) => {
    expect(rappelsAVenir({ planning_revisions: [s] }, MAINTENANT)).toEqual([]);
  });

  it('keeps the same key for the same session and time, another one once the time changes', () => {
    const a = rappelsAVenir({ planning_revisions: [seance('s', '15/12/2026', '17h')] }, MAINTENANT);
    const b = rappelsAVenir(
      { planning_revisions: [seance('s', '15/12/2026', '17h')] },
      new Date(2026, 11, 15, 16),
    );
    const c = rappelsAVenir({ planning_revisions: [seance('s', '15/12/2026', '17h30')] }, MAINTENANT);
    expect(a[0]!.cle).toBe(b[0]!.cle);
    expect(c[0]!.cle).not.toBe(a[0]!.cle);
  });

  it.each([
    [
      'sessions, late ones and exams',
      [
        seance('a', '15/12/2026', '9h'),
        seance('b', '15/12/2026', 'soir'),
        seance('c', '15/12/2026', '17h'),
        seance('d', '10/12/2026', '9h'),
      ],
      [{ id: 'e', date_epreuve: '15/12/2026', statut: 'Prêt' }],
      "3 séances aujourd'hui, 1 en retard, 1 épreuve aujourd'hui",
    ],
    ['one session', [seance('a', '15/12/2026', '9h', 'Terminé')], [], "1 séance aujourd'hui"],
    [
      'only late ones',
      [seance('d', '12/12/2026', '9h'), seance('e', '13/12/2026', '9h')],
      [],
      "Aucune séance aujourd'hui, 2 en retard",
    ],
  ])('summarises a day with %s', (_cas, seances, epreuves, corps) => {
    const resume = resumeDuJour({ planning_revisions: seances, epreuves_dossier_bac: epreuves }, MAINTENANT);
    expect(resume?.corps).toBe(corps);
    expect(resume?.titre).toBe('Ma semaine — mardi 15 décembre');
    expect(resume?.jour).toBe('2026-12-15');
  });

  it('gives no summary for a day with nothing to do', () => {
    expect(
      resumeDuJour({ planning_revisions: [seance('a', '20/12/2026', '9h')] }, MAINTENANT),
    ).toBeUndefined();
  });
});

describe('the one-click actions on a late session', () => {
  it.each([
    ['done changes only the status', 'fait', '10/12/2026', { statut: 'Terminé' }],
    [
      'postponing a session of yesterday moves it to tomorrow',
      'reporter',
      '14/12/2026',
      { date_seance: '16/12/2026' },
    ],
    [
      'postponing a session late by a week moves it to tomorrow',
      'reporter',
      '08/12/2026',
      { date_seance: '16/12/2026' },
    ],
    ['postponing a future session moves it one day', 'reporter', '31/12/2026', { date_seance: '01/01/2027' }],
    ['an unreadable date cannot be postponed', 'reporter', '2026-12-14', undefined],
  ] as const)('%s', (_cas, action, date, attendu) => {
    expect(changementsAction(action, seance('s', date, '9h'), MARDI)).toEqual(attendu);
  });
});
