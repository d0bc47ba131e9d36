import { describe, expect, it } from 'vitest';
import { MODULES } from '../definition';
import {
  badgeProgression,
  MESSAGE_EVALUATION_INCOMPLETE,
  noterEvaluation,
  progressionsApprenant,
  referenceCertificat,
  referenceDiplome,
  type ProgressionModule,
} from './progression';
import { questionsModule } from './questions';

const module2 = MODULES[1]!;
const questions = questionsModule(module2);

/** Answers with the first `bonnes` questions right and the others wrong. */
function reponses(bonnes: number): Record<string, number> {
  return Object.fromEntries(questions.map((q, i) => [q.id, i < bonnes ? q.bonne : (q.bonne + 1) % 3]));
}

function noter(
  bonnes: number,
  precedente?: ProgressionModule,
  aujourdhui = '14/12/2026',
  ms = 1765000004821,
) {
  const r = noterEvaluation({
    module: module2,
    apprenant: 'Awa Mabiala',
    reponses: reponses(bonnes),
    precedente,
    aujourdhui,
    maintenantMs: ms,
  });
  if (!r.ok) throw new Error(r.message);
  return r;
}

describe('scoring an evaluation', () => {
  it.each([
    [
      5,
      20,
      'reussi',
      'Évaluation réussie pour « Planning de révisions et fiches » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !',
    ],
    [
      4,
      16,
      'reussi',
      'Évaluation réussie pour « Planning de révisions et fiches » : 16/20 (4/5 bonnes réponses). Certificat officiel débloqué !',
    ],
    [
      3,
      12,
      'en_cours',
      'Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.',
    ],
    [
      0,
      0,
      'en_cours',
      'Note obtenue : 0/20 (0/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.',
    ],
  ])('%i right answers score %i/20 (%s)', (bonnes, score, etat, message) => {
    const r = noter(bonnes);
    expect([r.score, r.bonnes, r.fiche.note, r.fiche.etat, r.message]).toEqual([
      score,
      bonnes,
      score,
      etat,
      message,
    ]);
  });

  it('a first pass stores the note, both dates set to today and a new reference under the learner and module id', () => {
    expect(noter(4).fiche).toEqual({
      id: 'Awa Mabiala::module2',
      apprenant_id: 'Awa Mabiala',
      module_id: 'module2',
      etat: 'reussi',
      note: 16,
      date_reussite: '14/12/2026',
      date_delivrance: '14/12/2026',
      reference: 'CERT-BAC-MODULE2-4821',
    });
  });

  it('a later lower score keeps the note, the state, the first pass date and the reference, but reports its own score', () => {
    const premier = noter(4).fiche;
    const precedente = {
      note: premier.note,
      dateReussite: premier.date_reussite!,
      dateDelivrance: premier.date_delivrance!,
      reference: premier.reference,
    };
    const r = noter(2, precedente, '20/01/2027', 1765000009999);
    expect(r.fiche).toEqual(premier);
    expect(r.message).toBe(
      'Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.',
    );
  });

  it('a failed first attempt is stored in progress with a reference and no dates; a later pass keeps that reference', () => {
    const echec = noter(2).fiche;
    expect(echec).toEqual({
      id: 'Awa Mabiala::module2',
      apprenant_id: 'Awa Mabiala',
      module_id: 'module2',
      etat: 'en_cours',
      note: 8,
      reference: 'CERT-BAC-MODULE2-4821',
    });
    const reussite = noter(5, { note: 8, reference: echec.reference }, '02/02/2027', 1765000001234).fiche;
    expect(reussite).toMatchObject({ note: 20, etat: 'reussi', reference: 'CERT-BAC-MODULE2-4821' });
    expect([reussite.date_reussite, reussite.date_delivrance]).toEqual(['02/02/2027', '02/02/2027']);
  });

  it('an evaluation with an unanswered question is refused', () => {
    const partielles = reponses(5);
    delete partielles['q4'];
    expect(
      noterEvaluation({
        module: module2,
        apprenant: 'Awa Mabiala',
        reponses: partielles,
        precedente: undefined,
        aujourdhui: '14/12/2026',
        maintenantMs: 0,
      }),
    ).toEqual({ ok: false, message: MESSAGE_EVALUATION_INCOMPLETE });
  });
});

describe('references', () => {
  it.each([
    ['module1', 1765000004821, 'CERT-BAC-MODULE1-4821'],
    ['module5', 1765000000917, 'CERT-BAC-MODULE5-0917'],
    ['module3', 7, 'CERT-BAC-MODULE3-0007'],
  ])('the certificate of %s at %i ms is %s', (id, ms, attendu) => {
    expect(referenceCertificat(id, ms)).toBe(attendu);
  });

  it.each([
    [1765000000917, 'DIPL-BAC-0917'],
    [1765000031415, 'DIPL-BAC-1415'],
  ])('the diploma at %i ms is %s', (ms, attendu) => {
    expect(referenceDiplome(ms)).toBe(attendu);
  });
});

describe('reading the stored progress', () => {
  it('keeps only the learner rows with a text module id, and only well-typed members', () => {
    const lignes: unknown[] = [
      {
        apprenant_id: 'Awa',
        module_id: 'module1',
        note: 16,
        date_reussite: '01/12/2026',
        date_delivrance: '01/12/2026',
        reference: 'CERT-BAC-MODULE1-0001',
      },
      { apprenant_id: 'Awa', module_id: 'module2', note: '12', reference: 42 },
      { apprenant_id: 'Awa', module_id: 3, note: 20 },
      { apprenant_id: 'Jean', module_id: 'module4', note: 20 },
      null,
      'texte',
    ];
    expect(Object.fromEntries(progressionsApprenant(lignes, 'Awa'))).toEqual({
      module1: {
        note: 16,
        dateReussite: '01/12/2026',
        dateDelivrance: '01/12/2026',
        reference: 'CERT-BAC-MODULE1-0001',
      },
      module2: {},
    });
  });

  it.each([
    [undefined, 'À commencer', 'orange'],
    [12, 'À reprendre', 'orange'],
    [14, 'Réussi', 'vert'],
    [20, 'Réussi', 'vert'],
  ])('a note of %s shows the badge "%s"', (note, libelle, couleur) => {
    expect(badgeProgression(note)).toEqual({ libelle, couleur });
  });
});
