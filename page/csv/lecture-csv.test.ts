import { describe, expect, it } from 'vitest';
import { moduleParId } from '../definition';
import { texteCsv } from './ecriture-csv';
import {
  decouperEnregistrements,
  lireCellules,
  lireFichierCsv,
  nombreFrancais,
  valeursLigne,
} from './lecture-csv';

const PROGRAMME = moduleParId('module1')!;
const CONVOCATIONS = moduleParId('module4')!;
const MAINTENANT = new Date(2026, 11, 4, 10, 0, 0, 1234);

/** The values of every data record of a file, read for a module. */
function lire(module = CONVOCATIONS, texte: string): Record<string, unknown>[] {
  const fichier = lireFichierCsv(module, texte);
  if (!fichier) return [];
  return fichier.lignes.map((ligne) => valeursLigne(module, fichier, ligne, MAINTENANT));
}

describe('decouperEnregistrements', () => {
  it.each([
    ['LF', 'a;b\nc;d', ['a;b', 'c;d']],
    ['CRLF', 'a;b\r\nc;d\r\n', ['a;b', 'c;d']],
    ['a leading BOM', '\uFEFFa\nb', ['a', 'b']],
    ['a lone BOM', '\uFEFF', []],
    ['blank and white-space lines skipped', 'a\n\n  \t\r\nb\n', ['a', 'b']],
    ['a line break inside quotes', 'a;"x\r\ny"\nb', ['a;"x\r\ny"', 'b']],
    ['a doubled quote keeps the stretch open', 'a;"x""\ny"\nb', ['a;"x""\ny"', 'b']],
  ])('%s', (_cas, texte, attendu) => {
    expect(decouperEnregistrements(texte)).toEqual(attendu);
  });
});

describe('lireCellules', () => {
  it.each([
    ['separator inside quotes is text', 'a;"b;c";d', ';', ['a', 'b;c', 'd']],
    ['doubled quotes stand for one', '"dit ""oui""";x', ';', ['dit "oui"', 'x']],
    ['a quoted stretch may open mid-cell', 'ab"c;d"e;f', ';', ['abc;de', 'f']],
    ['values are trimmed', '  a ; " b " ;', ';', ['a', 'b', '']],
    ['commas separate when asked', 'a,"b,c",d', ',', ['a', 'b,c', 'd']],
    ['an unclosed quote runs to the end', 'a;"b;c', ';', ['a', 'b;c']],
  ])('%s', (_cas, ligne, separateur, attendu) => {
    expect(lireCellules(ligne, separateur)).toEqual(attendu);
  });
});

describe('nombreFrancais', () => {
  it.each([
    ['9 500', 9500],
    ['9\u00a0500', 9500],
    ['9\u202f500', 9500],
    ['10,5', 10.5],
    ['13.5', 13.5],
    ['-2,25', -2.25],
    ['', 0],
    ['abc', 0],
    ['12 FCFA', 0],
    ['0x10', 0],
    ['Infinity', 0],
    ['1,234,5', 0],
  ])('%j reads as %d', (cellule, attendu) => {
    expect(nombreFrancais(cellule)).toBe(attendu);
  });
});

describe('lireFichierCsv and valeursLigne', () => {
  it('reads a comma file whose header has no semicolon', () => {
    expect(lire(CONVOCATIONS, 'code_convocation,centre_examen\nEPR-1,"Lycée, salle 3"')).toMatchObject([
      { code_convocation: 'EPR-1', centre_examen: 'Lycée, salle 3' },
    ]);
  });

  it('reads semicolons when the header has one, commas in cells staying text', () => {
    expect(lire(CONVOCATIONS, 'Centre / Lycée;Réf. épreuve\nLycée, salle 3;EPR-1')).toMatchObject([
      { code_convocation: 'EPR-1', centre_examen: 'Lycée, salle 3' },
    ]);
  });

  it.each([
    ['keys in capitals', 'CODE_MATIERE;MATIERE_SERIE'],
    ['labels in lower case', 'code matière;matière terminale'],
    ['labels in another order', 'Matière Terminale;Code matière'],
  ])('maps headers given as %s', (_cas, entete) => {
    const inverse = entete.toLowerCase().startsWith('mati');
    const ligne = inverse ? 'Maths;MAT-X' : 'MAT-X;Maths';
    expect(lire(PROGRAMME, `${entete}\n${ligne}`)).toMatchObject([
      { code_matiere: 'MAT-X', matiere_serie: 'Maths' },
    ]);
  });

  it('ignores unknown and extra columns, the rightmost of two columns of one field winning', () => {
    const [valeurs] = lire(
      PROGRAMME,
      'Inconnue;matiere_serie;Matière Terminale\nrien;Physique;Maths;en trop',
    );
    expect(valeurs).toMatchObject({ matiere_serie: 'Maths' });
    expect(Object.values(valeurs ?? {})).not.toContain('rien');
    expect(Object.values(valeurs ?? {})).not.toContain('en trop');
  });

  it('converts numeric fields the French way and stores other cells as text unchecked', () => {
    const [valeurs] = lire(
      PROGRAMME,
      'coefficient;montant_attendu;montant_verse;date_cible;statut\n10,5;9 500;;31/02/2027;Inventé',
    );
    expect(valeurs).toMatchObject({
      coefficient: 10.5,
      montant_attendu: 9500,
      montant_verse: 0,
      date_cible: '31/02/2027',
      statut: 'Inventé',
      est_exemple: false,
    });
  });

  it('gives a short record the automatic values of its missing or empty fields', () => {
    const [valeurs] = lire(CONVOCATIONS, 'intitule_obligation;code_convocation;date_epreuve\nOral;');
    expect(valeurs).toMatchObject({
      intitule_obligation: 'Oral',
      code_convocation: 'EPR-2026-1234',
      date_epreuve: '04/12/2026',
    });
    expect(valeurs).not.toHaveProperty('centre_examen');
  });

  it('keeps the codes and dates a record carries', () => {
    const [valeurs] = lire(CONVOCATIONS, 'code_convocation;date_epreuve\nCNV-1;01/01/2027');
    expect(valeurs).toMatchObject({ code_convocation: 'CNV-1', date_epreuve: '01/01/2027' });
  });

  it('recomputes computed fields whatever the file says', () => {
    const [valeurs] = lire(CONVOCATIONS, 'Frais prévus;Déjà payé;Reste à régler\n8 000;5000;999999');
    expect(valeurs).toMatchObject({ montant_attendu: 8000, montant_verse: 5000, reste_a_payer: 3000 });
  });

  it.each([
    ['a header alone', 'code_convocation;centre_examen\r\n'],
    ['a lone BOM', '\uFEFF'],
    ['an empty file', ''],
    ['blank lines after the header', 'code_convocation\n\n \n'],
  ])('finds no data in %s', (_cas, texte) => {
    expect(lireFichierCsv(CONVOCATIONS, texte)).toBeUndefined();
  });

  it('reads back every field of an exported record', () => {
    const enregistrement = {
      code_convocation: 'EPR-9',
      date_epreuve: '04/12/2026',
      code_matiere: 'MAT-BAC-001',
      nature_obligation: 'Épreuve orale / TP',
      intitule_obligation: 'Oral « anglais », salle B',
      centre_examen: 'Lycée; bâtiment "A"',
      montant_attendu: 1250.5,
      montant_verse: 250,
      reste_a_payer: 1000.5,
      statut: 'En cours',
      observations: 'Ligne 1\r\nLigne 2\nvirgule, point-virgule; "guillemets"',
    };
    expect(lire(CONVOCATIONS, texteCsv(CONVOCATIONS, [enregistrement]))).toEqual([
      { est_exemple: false, ...enregistrement },
    ]);
  });
});
