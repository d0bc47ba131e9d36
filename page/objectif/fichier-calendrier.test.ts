import ICAL from 'ical.js';
import { describe, expect, it } from 'vitest';
import { MODULES, type ValeursEnregistrement } from '../definition';
import { fichierCalendrier, nomFichierCalendrier } from './fichier-calendrier';
import { plierLigne } from './ics';

function exemples(index: number): ValeursEnregistrement[] {
  const module = MODULES[index];
  if (!module) throw new Error('module absent');
  return module.exemples.map((e, i) => ({
    ...e,
    id: `ex-${module.id}-${i + 1}`,
    version_enregistrement: 1,
    est_exemple: true,
    est_formation: false,
  }));
}

/** What a calendar application reads from the file: one entry per event. */
function lire(contenu: string) {
  const calendrier = new ICAL.Component(ICAL.parse(contenu));
  return calendrier.getAllSubcomponents('vevent').map((v) => {
    const e = new ICAL.Event(v);
    return {
      uid: e.uid,
      resume: e.summary,
      lieu: e.location,
      description: e.description,
      journee: e.startDate.isDate,
      debut: e.startDate.toString(),
      fin: e.endDate.toString(),
      statut: v.getFirstPropertyValue('status'),
    };
  });
}

const MAINTENANT = new Date(2026, 11, 14, 17, 5, 9);

describe('calendar files', () => {
  it('gives the revision examples as timed events of their length', () => {
    const fichier = fichierCalendrier('module2', exemples(1), MAINTENANT);
    expect(fichier.nom).toBe('calendrier-module2-14-12-2026.ics');
    expect(fichier.evenements).toBe(3);
    const lus = lire(fichier.contenu);
    expect(lus.map((e) => [e.resume, e.journee, e.debut, e.fin])).toEqual([
      [
        "Étude complète de fonction exponentielle + calcul d'aire (Exercices types Bac)",
        false,
        '2026-12-02T18:30:00',
        '2026-12-02T20:00:00',
      ],
      [
        'Tableau récapitulatif dosages acido-basiques et pH (Fiche de synthèse)',
        false,
        '2026-12-04T16:00:00',
        '2026-12-04T17:30:00',
      ],
      [
        'Restitution organisée des connaissances — Réponse immunitaire (Annale chronométrée)',
        false,
        '2026-11-29T09:00:00',
        '2026-11-29T11:00:00',
      ],
    ]);
    expect(lus[0]?.uid).toBe('module2-ex-module2-1@com.dorven.preparation_bac');
    expect(lus[0]?.description).toBe(
      [
        'Code matière : MAT-BAC-001',
        'Méthode travail : Exercices types Bac',
        'Créneau horaire : 18h30 - 20h00',
        'Durée (min) : 90',
        'Avancement : Planifié',
        'Réf. séance : REV-BAC-101',
        '',
        'Travail sans téléphone ; vérifier les limites aux bornes et asymptotes.',
      ].join('\n'),
    );
  });

  it('gives the exam examples as all-day events at their centre, ending the next day', () => {
    const lus = lire(fichierCalendrier('module4', exemples(3), MAINTENANT).contenu);
    expect(lus.map((e) => [e.resume, e.journee, e.debut, e.fin, e.lieu])).toEqual([
      [
        'Inscription officielle au Baccalauréat unique + timbre + photos',
        true,
        '2027-01-20',
        '2027-01-21',
        'Secrétariat Lycée Central',
      ],
      [
        "Épreuve physique d'EPS et contrôle d'aptitude médicale",
        true,
        '2027-05-12',
        '2027-05-13',
        'Stade Municipal',
      ],
      [
        'Épreuve écrite Mathématiques & Sciences Physiques (Jours 1 & 2)',
        true,
        '2027-06-15',
        '2027-06-16',
        "Centre d'examen Lycée Technique — Salle 12",
      ],
    ]);
  });

  it('escapes accents, commas, semicolons, backslashes and line breaks so they read back intact', () => {
    const seance = {
      id: 'r1',
      date_seance: '31/12/2026',
      theme_revise: 'Dérivées, primitives; intégrales \\ limites',
      type_revision: '',
      creneau_horaire: '23h30',
      duree_minutes: 60,
      observations: 'Ligne 1\r\nLigne 2\nLigne 3\u0007',
    };
    const contenu = fichierCalendrier('module2', [seance], MAINTENANT).contenu;
    expect(contenu).toContain('SUMMARY:Dérivées\\, primitives\\; intégrales \\\\ limites');
    const [lu] = lire(contenu);
    expect(lu?.resume).toBe('Dérivées, primitives; intégrales \\ limites');
    expect(lu?.description).toBe('Créneau horaire : 23h30\nDurée (min) : 60\n\nLigne 1\nLigne 2\nLigne 3');
    // An hour from 23:30 ends the next day.
    expect([lu?.debut, lu?.fin]).toEqual(['2026-12-31T23:30:00', '2027-01-01T00:30:00']);
  });

  it('folds a 200-character summary into lines of at most 75 octets, whole UTF-8 characters, read back intact', () => {
    const resume = `${'é'.repeat(37)}🎓${'Révisions, ; '.repeat(12)}${'x'.repeat(6)}`;
    expect([...resume].length).toBe(200);
    const contenu = fichierCalendrier(
      'module4',
      [{ id: 'e1', date_epreuve: '15/06/2027', intitule_obligation: resume }],
      MAINTENANT,
    ).contenu;
    const octets = Buffer.from(contenu, 'utf8');
    const lignes: Buffer[] = [];
    let debut = 0;
    for (let i = 0; i < octets.length - 1; i += 1) {
      if (octets[i] === 0x0d && octets[i + 1] === 0x0a) {
        lignes.push(octets.subarray(debut, i));
        debut = i + 2;
      }
    }
    expect(debut).toBe(octets.length);
    const decodeur = new TextDecoder('utf-8', { fatal: true });
    for (const ligne of lignes) {
      expect(ligne.length).toBeLessThanOrEqual(75);
      expect(() => decodeur.decode(ligne)).not.toThrow();
    }
    expect(lignes.filter((l) => l[0] === 0x20).length).toBeGreaterThan(2);
    expect(contenu.replace(/\r\n/g, '')).not.toContain('\n');
    expect(lire(contenu)[0]?.resume).toBe(resume);
  });

  it('keeps UIDs across two exports and only the stamp changes', () => {
    const premier = fichierCalendrier('module2', exemples(1), MAINTENANT).contenu;
    const second = fichierCalendrier('module2', exemples(1), new Date(2027, 0, 3, 8)).contenu;
    expect(lire(second).map((e) => e.uid)).toEqual(lire(premier).map((e) => e.uid));
    expect(new Set(lire(premier).map((e) => e.uid)).size).toBe(3);
    expect(premier).toContain(`DTSTAMP:${MAINTENANT.toISOString().replace(/[-:]/g, '').slice(0, 15)}Z`);
    expect(premier.replace(/DTSTAMP:\S+/g, '')).toBe(second.replace(/DTSTAMP:\S+/g, ''));
  });

  it('opens with the calendar header and leaves training records out, cancelled ones marked', () => {
    const lignes = [
      {
        id: 'j',
        date_seance: '05/01/2027',
        theme_revise: 'Journée',
        creneau_horaire: 'Matin',
        duree_minutes: 90,
      },
      { id: 'f', date_seance: '05/01/2027', theme_revise: 'Formation', est_formation: true },
      {
        id: 'a',
        date_seance: '06/01/2027',
        theme_revise: 'Annulée',
        creneau_horaire: '14h',
        statut: 'Annulée',
      },
      { id: 's', date_seance: '', theme_revise: 'Sans date' },
    ];
    const fichier = fichierCalendrier('module2', lignes, MAINTENANT);
    expect(fichier.contenu.split('\r\n').slice(0, 3)).toEqual([
      'BEGIN:VCALENDAR',
      'VERSION:2.0',
      'PRODID:-//DORVEN//DORVEN Préparation Bac Pro 1.0.1//FR',
    ]);
    expect(fichier.contenu.endsWith('END:VCALENDAR\r\n')).toBe(true);
    expect([fichier.evenements, fichier.sansDate]).toEqual([2, 1]);
    const lus = lire(fichier.contenu);
    expect(lus.map((e) => [e.resume, e.journee, e.debut, e.fin, e.statut])).toEqual([
      ['Journée', true, '2027-01-05', '2027-01-06', null],
      ['Annulée', false, '2027-01-06T14:00:00', '2027-01-06T15:00:00', 'CANCELLED'],
    ]);
  });

  it('names the file after the module and the local day', () => {
    expect(nomFichierCalendrier('module4', new Date(2027, 0, 5, 23, 59))).toBe(
      'calendrier-module4-05-01-2027.ics',
    );
  });

  it.each([
    ['a short line stays whole', 'SUMMARY:Bac', ['SUMMARY:Bac']],
    ['75 octets fit on one line', 'X'.repeat(75), ['X'.repeat(75)]],
    ['the 76th octet starts a continuation', 'X'.repeat(76), ['X'.repeat(75), ' X']],
    ['a two-octet character is never cut', `${'X'.repeat(74)}é`, ['X'.repeat(74), ' é']],
  ])('folding: %s', (_nom, ligne, attendu) => {
    expect(plierLigne(ligne).split('\r\n')).toEqual(attendu);
  });
});
