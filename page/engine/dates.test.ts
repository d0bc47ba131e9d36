import { describe, expect, it } from 'vitest';
import {
  dateDuJour,
  estDoubleTouche,
  formaterSaisieDate,
  isoVersDate,
  segmentDate,
  validerDate,
  validerDatePartielle,
} from './dates';

const FORMAT = 'Format attendu : JJ/MM/AAAA (ex. 20/11/2026).';
const MOIS = 'Le mois doit être compris entre 01 et 12.';
const ANNEE = "L'année doit être comprise entre 1900 et 2100.";
const JOUR = 'Le jour doit être compris entre 01 et 31.';
const OBLIGATOIRE = 'La date est obligatoire (format JJ/MM/AAAA).';

describe('validerDate', () => {
  it.each([
    ['20/11/2026', '2026-11-20'],
    [' 29/02/2028 ', '2028-02-29'],
    ['29/02/2000', '2000-02-29'],
    ['01/01/1900', '1900-01-01'],
    ['31/12/2100', '2100-12-31'],
  ])('accepte %j et donne %s', (texte, iso) => {
    expect(validerDate(texte)).toEqual({ valide: true, iso });
  });

  it.each([
    ['2026-11-20', FORMAT],
    ['1/11/2026', FORMAT],
    ['20/11/26', FORMAT],
    ['20-11-2026', FORMAT],
    ['', FORMAT],
    ['20/13/2026', MOIS],
    ['20/00/2026', MOIS],
    ['15/05/1899', ANNEE],
    ['15/05/2101', ANNEE],
    ['00/05/2027', "La date 00/05/2027 n'existe pas dans le calendrier."],
    ['31/04/2027', "La date 31/04/2027 n'existe pas dans le calendrier."],
    ['29/02/2027', "La date 29/02/2027 n'existe pas dans le calendrier."],
    ['29/02/1900', "La date 29/02/1900 n'existe pas dans le calendrier."],
    // The month is checked before the year, the year before the day.
    ['40/13/1800', MOIS],
    ['40/12/1800', ANNEE],
  ])('refuse %j avec le message attendu', (texte, erreur) => {
    expect(validerDate(texte)).toEqual({ valide: false, erreur });
  });

  it('cite le texte saisi sans les blancs', () => {
    expect(validerDate('  31/06/2027 ').erreur).toBe("La date 31/06/2027 n'existe pas dans le calendrier.");
  });
});

describe('validerDatePartielle', () => {
  it.each([
    ['', true, OBLIGATOIRE],
    ['   ', true, OBLIGATOIRE],
    ['', false, undefined],
    ['3', true, undefined],
    ['32', true, JOUR],
    ['00', true, JOUR],
    ['31', true, undefined],
    ['01/1', true, undefined],
    ['01/13', true, MOIS],
    ['01/00', true, MOIS],
    ['31/04/202', true, undefined],
    ['31/04/2027', true, "La date 31/04/2027 n'existe pas dans le calendrier."],
    ['15/05/1899', false, ANNEE],
    ['20/11/2026', true, undefined],
  ])('%j (obligatoire %s) donne %j', (texte, obligatoire, erreur) => {
    const resultat = validerDatePartielle(texte, obligatoire);
    expect(resultat.valide).toBe(erreur === undefined);
    expect(resultat.erreur).toBe(erreur);
  });

  it('renvoie la date année-mois-jour quand la saisie est complète et valide', () => {
    expect(validerDatePartielle('20/11/2026', true)).toEqual({ valide: true, iso: '2026-11-20' });
  });
});

describe('formaterSaisieDate', () => {
  it.each([
    ['', ''],
    ['3', '3'],
    ['32', '32'],
    ['011', '01/1'],
    ['0113', '01/13'],
    ['31042', '31/04/2'],
    ['2011202', '20/11/202'],
    ['31042027', '31/04/2027'],
    ['310420279', '31/04/2027'],
    ['20/', '20'],
    ['20//11', '20/11'],
    ['20/11/2026', '20/11/2026'],
    ['ab12cd', '12'],
    ['2026-11-20', '20/11/2026'],
    [' 2026-11-20T08:00:00Z', '20/11/2026'],
    // Only a zero-padded year-month-day is converted; anything else is typed digits, flagged below.
    ['2026-1-20', '20/26/120'],
  ])('%j devient %j', (saisie, attendu) => {
    expect(formaterSaisieDate(saisie)).toBe(attendu);
  });

  it('signale le jour dès le deuxième chiffre et le mois dès le quatrième', () => {
    expect(validerDatePartielle(formaterSaisieDate('32'), true).erreur).toBe(JOUR);
    expect(validerDatePartielle(formaterSaisieDate('011'), true).erreur).toBeUndefined();
    expect(validerDatePartielle(formaterSaisieDate('0113'), true).erreur).toBe(MOIS);
    expect(validerDatePartielle(formaterSaisieDate('2026-1-20'), true).erreur).toBe(MOIS);
    expect(validerDate(formaterSaisieDate('31042027')).erreur).toBe(
      "La date 31/04/2027 n'existe pas dans le calendrier.",
    );
  });
});

describe('isoVersDate', () => {
  it.each([
    ['2026-11-20', '20/11/2026'],
    [' 2028-02-29 ', '29/02/2028'],
    ['20/11/2026', '20/11/2026'],
    ['', ''],
    ['n’importe quoi', 'n’importe quoi'],
  ])('%j donne %j', (texte, attendu) => {
    expect(isoVersDate(texte)).toBe(attendu);
  });
});

describe('dateDuJour', () => {
  it.each([
    [new Date(2026, 10, 20, 23, 59), '20/11/2026'],
    [new Date(2027, 0, 5, 0, 0), '05/01/2027'],
  ])('lit la date locale de %s', (maintenant, attendu) => {
    expect(dateDuJour(maintenant)).toBe(attendu);
  });
});

describe('sélection d’un segment de date', () => {
  it.each([
    [0, [0, 2]],
    [2, [0, 2]],
    [3, [3, 5]],
    [5, [3, 5]],
    [6, [6, 10]],
    [10, [6, 10]],
  ])('le curseur en %i sélectionne %j', (position, segment) => {
    expect(segmentDate(position)).toEqual(segment);
  });

  it.each([
    [undefined, 100, false],
    [1000, 1319, true],
    [1000, 1320, false],
  ])('touches terminées en %s puis %s ms : double touche %s', (avant, apres, attendu) => {
    expect(estDoubleTouche(avant, apres)).toBe(attendu);
  });
});
