import { describe, expect, it } from 'vitest';
import { moduleParId } from '../definition';
import { celluleCsv, messageExport, nomFichierCsv, texteCsv } from './ecriture-csv';

const CONVOCATIONS = moduleParId('module4')!;

describe('celluleCsv', () => {
  it.each([
    ['plain text stays as it is', 'Stade Municipal', 'Stade Municipal'],
    ['a comma causes no quoting', 'stylos, gomme', 'stylos, gomme'],
    ['a semicolon is quoted', 'a;b', '"a;b"'],
    ['a quote is doubled inside quotes', 'dit "oui"', '"dit ""oui"""'],
    ['a line feed is quoted', 'l1\nl2', '"l1\nl2"'],
    ['a lone carriage return is quoted', 'l1\rl2', '"l1\rl2"'],
    ['a whole number has no grouping', 55000, '55000'],
    ['a decimal uses a point', 13.5, '13.5'],
    ['a missing value is empty', undefined, ''],
    ['a null value is empty', null, ''],
    ['a formula-looking cell is exported as it is', '=1+2', '=1+2'],
  ])('%s', (_cas, valeur, attendu) => {
    expect(celluleCsv(valeur)).toBe(attendu);
  });
});

describe('texteCsv', () => {
  it('writes the BOM, every label as header, the raw values, CRLF between rows and none at the end', () => {
    const texte = texteCsv(CONVOCATIONS, [
      {
        id: 'x',
        op_uuid: 'y',
        est_exemple: true,
        code_convocation: 'EPR-1',
        date_epreuve: '04/12/2026',
        montant_attendu: 9500,
        montant_verse: 0,
        reste_a_payer: 9500,
        observations: 'a;b\r\nc',
      },
      { code_convocation: 'EPR-2', montant_attendu: 10.5 },
    ]);
    expect(texte).toBe(
      '\uFEFFRéf. épreuve;Date épreuve / dépôt;Matière liée;Catégorie étape;Épreuve / Démarche;' +
        'Centre / Lycée;Frais prévus;Déjà payé;Reste à régler;Statut dossier;Pièces & matériel autorisé\r\n' +
        'EPR-1;04/12/2026;;;;;9500;0;9500;;"a;b\r\nc"\r\n' +
        'EPR-2;;;;;;10.5;;;;',
    );
  });

  it('writes the header alone for no record', () => {
    expect(texteCsv(CONVOCATIONS, []).split('\r\n')).toHaveLength(1);
  });
});

describe('nomFichierCsv', () => {
  it.each([
    ['module1', new Date(2026, 11, 4, 23, 59), 'module1-04-12-2026.csv'],
    ['module5', new Date(2027, 0, 31, 0, 0), 'module5-31-01-2027.csv'],
  ])('%s on %s', (id, date, attendu) => {
    expect(nomFichierCsv(id, date)).toBe(attendu);
  });
});

it('the export message counts the rows and carries the save message', () => {
  expect(messageExport(3, 'Fichier « module4-04-12-2026.csv » téléchargé.')).toBe(
    '3 ligne(s) CSV exportée(s). Fichier « module4-04-12-2026.csv » téléchargé.',
  );
});
