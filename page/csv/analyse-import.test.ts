import { describe, expect, it } from 'vitest';
import { moduleParId, type ValeursEnregistrement } from '../definition';
import { analyserImport, planifierImport, type AnalyseImport } from './analyse-import';
import { texteCsv } from './ecriture-csv';

const PROGRAMME = moduleParId('module1')!;
const REVISIONS = moduleParId('module2')!;
const CONVOCATIONS = moduleParId('module4')!;
const MAINTENANT = new Date(2026, 11, 4, 10, 0, 0, 1234);

function octets(texte: string): ArrayBuffer {
  const tableau = new TextEncoder().encode(texte);
  return tableau.buffer.slice(tableau.byteOffset, tableau.byteOffset + tableau.byteLength) as ArrayBuffer;
}

function analyser(
  module: typeof PROGRAMME,
  texte: string,
  existants: readonly ValeursEnregistrement[] = [],
): AnalyseImport {
  const resultat = analyserImport(module, octets(texte), existants, MAINTENANT);
  if (!resultat.ok) throw new Error(resultat.message);
  return resultat.analyse;
}

/** The values of every data row, as a new record would receive them. */
function lire(module: typeof PROGRAMME, texte: string): Record<string, unknown>[] {
  return analyser(module, texte).lignes.map((l) => ({ ...l.valeurs }));
}

describe('analyserImport: the file mapped to the module', () => {
  it.each([
    [
      'a PNG renamed .csv',
      '\u0089PNG\r\n\u001a\n\u0000\u0000',
      "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.",
    ],
    [
      'a header naming no field',
      'Nom;Prénom\nAwa;Diallo',
      "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.",
    ],
    [
      'a header alone',
      'code_convocation;centre_examen\r\n',
      'Le fichier CSV ne contient aucune donnée à importer.',
    ],
    ['a lone BOM', '\uFEFF', 'Le fichier CSV ne contient aucune donnée à importer.'],
    [
      'blank lines after the header',
      'code_convocation\n\n \n',
      'Le fichier CSV ne contient aucune donnée à importer.',
    ],
    [
      'a quoted cell never closed',
      'code_convocation;observations\nA;ok\nB;"pas fermé\nC;x\n',
      'Ligne 3 : un guillemet ouvert n’est jamais fermé. Aucune ligne n’a été importée.',
    ],
  ])('refuses %s', (_cas, texte, message) => {
    expect(analyserImport(CONVOCATIONS, octets(texte), [], MAINTENANT)).toEqual({ ok: false, message });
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

  it('reads a comma file, a tab file and a semicolon file alike', () => {
    const attendu = [{ code_convocation: 'EPR-1', centre_examen: 'Lycée, salle 3', montant_attendu: 13.5 }];
    for (const texte of [
      'code_convocation,centre_examen,montant_attendu\nEPR-1,"Lycée, salle 3","13,5"',
      'code_convocation\tcentre_examen\tmontant_attendu\nEPR-1\tLycée, salle 3\t13,5',
      'Réf. épreuve;Centre / Lycée;Frais prévus\nEPR-1;Lycée, salle 3;13,5',
    ]) {
      expect(lire(CONVOCATIONS, texte)).toMatchObject(attendu);
    }
  });

  it('lists recognised and ignored columns, the rightmost of two columns of one field winning', () => {
    const analyse = analyser(
      PROGRAMME,
      'Inconnue;matiere_serie;Matière Terminale\nrien;Physique;Maths;en trop',
    );
    expect(analyse.reconnues.map((c) => c.cle)).toEqual(['matiere_serie']);
    expect(analyse.ignorees).toEqual(['Inconnue']);
    expect(analyse.lignes[0]?.valeurs).toMatchObject({ matiere_serie: 'Maths' });
    expect(Object.values(analyse.lignes[0]?.valeurs ?? {})).not.toContain('rien');
  });

  it('says a file naming fewer than half of the fields seems to come from another module', () => {
    const programme = texteCsv(PROGRAMME, [
      { code_matiere: 'MAT-1', matiere_serie: 'Maths', statut: 'Prioritaire' },
    ]);
    expect(analyser(REVISIONS, programme).autreModule).toBe(true);
    expect(analyser(PROGRAMME, programme).autreModule).toBe(false);
  });

  it('reports unreadable values with line, column and text, still storing them as before', () => {
    const analyse = analyser(
      PROGRAMME,
      'coefficient;Coût annales / livres;montant_verse;date_cible;statut\n' +
        '2;9 500 FCFA;;31/02/2027;Inventé\n' +
        'deux;-300;1.500;5/4/2027;maîtrisé',
    );
    expect(analyse.lignes.map((l) => l.valeurs)).toMatchObject([
      {
        coefficient: 2,
        montant_attendu: 9500,
        montant_verse: 0,
        date_cible: '31/02/2027',
        statut: 'Inventé',
      },
      {
        coefficient: 0,
        montant_attendu: -300,
        montant_verse: 1500,
        date_cible: '05/04/2027',
        statut: 'Maîtrisé',
      },
    ]);
    expect(analyse.signalees).toEqual([
      { ligne: 2, colonne: 'date_cible', texte: '31/02/2027', raison: 'date' },
      { ligne: 2, colonne: 'statut', texte: 'Inventé', raison: 'choix' },
      { ligne: 3, colonne: 'coefficient', texte: 'deux', raison: 'nombre' },
      { ligne: 3, colonne: 'Coût annales / livres', texte: '-300', raison: 'negatif' },
    ]);
    expect(analyse.remplacees).toEqual([
      { ligne: 2, colonne: 'Coût annales / livres', texte: '9 500 FCFA', valeur: 9500 },
      { ligne: 3, colonne: 'montant_verse', texte: '1.500', valeur: 1500 },
      { ligne: 3, colonne: 'date_cible', texte: '5/4/2027', valeur: '05/04/2027' },
      { ligne: 3, colonne: 'statut', texte: 'maîtrisé', valeur: 'Maîtrisé' },
    ]);
  });

  it('reports a row with more cells than the header, as an unquoted decimal comma in a comma file gives', () => {
    const analyse = analyser(
      PROGRAMME,
      'Code matière,Coût annales / livres,Coefficient\nA,"13,5",4\nB,13,5,4\nC,2,3,,\n',
    );
    expect(analyse.lignes.map((l) => l.valeurs['montant_attendu'])).toEqual([13.5, 13, 2]);
    expect(analyse.signalees).toEqual([{ ligne: 3, colonne: 'Coefficient', texte: '4', raison: 'cellules' }]);
  });

  it('recomputes computed fields whatever the file says, and lists the replacement', () => {
    const analyse = analyser(CONVOCATIONS, 'Frais prévus;Déjà payé;Reste à régler\n8 000;5000;999999');
    expect(analyse.lignes[0]?.valeurs).toMatchObject({
      montant_attendu: 8000,
      montant_verse: 5000,
      reste_a_payer: 3000,
    });
    expect(analyse.remplacees).toContainEqual({
      ligne: 2,
      colonne: 'Reste à régler',
      texte: '999999',
      valeur: 3000,
    });
  });

  it('gives rows the automatic values of their missing or empty fields, one generated code per row', () => {
    const analyse = analyser(
      CONVOCATIONS,
      'intitule_obligation;code_convocation;date_epreuve\nOral;\nÉcrit;;01/01/2027',
    );
    expect(analyse.lignes.map((l) => l.valeurs)).toMatchObject([
      { intitule_obligation: 'Oral', code_convocation: 'EPR-2026-1234', date_epreuve: '04/12/2026' },
      { intitule_obligation: 'Écrit', code_convocation: 'EPR-2026-1235', date_epreuve: '01/01/2027' },
    ]);
    expect(analyse.lignes[0]?.valeurs).not.toHaveProperty('centre_examen');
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
    const analyse = analyser(CONVOCATIONS, texteCsv(CONVOCATIONS, [enregistrement]));
    expect(analyse.lignes.map((l) => l.valeurs)).toEqual([{ est_exemple: false, ...enregistrement }]);
    expect(analyse.remplacees).toEqual([]);
    expect(analyse.signalees).toEqual([]);
  });
});

describe('planifierImport: rows whose reference already exists', () => {
  const stocke = {
    id: 'id-1',
    op_uuid: 'op-1',
    version_enregistrement: 3,
    cree_le: '2026-11-01T08:00:00.000Z',
    est_exemple: true,
    code_convocation: 'CNV-1',
    intitule_obligation: 'Oral',
    centre_examen: 'Lycée " A "',
    montant_attendu: 2500.5,
    montant_verse: 500,
    reste_a_payer: 2000.5,
    statut: 'À vérifier',
    autre_cle: 'gardée',
  };
  const fichier = (lignes: string) =>
    `${texteCsv(CONVOCATIONS, [stocke]).replace(/\r\n.*$/s, '')}\r\n${lignes}`;
  const exporte = texteCsv(CONVOCATIONS, [
    stocke,
    { code_convocation: 'CNV-2', intitule_obligation: 'Écrit' },
  ]);

  it('counts the rows whose reference is in the list', () => {
    expect(analyser(CONVOCATIONS, exporte, [stocke]).doublons).toBe(1);
  });

  it.each([
    ['ignorer', { creees: 1, misesAJour: 0, ignorees: 1, inchangees: 0 }, ['CNV-2']],
    ['ajouter', { creees: 2, misesAJour: 0, ignorees: 0, inchangees: 0 }, ['CNV-1', 'CNV-2']],
    ['mettre-a-jour', { creees: 1, misesAJour: 0, ignorees: 0, inchangees: 1 }, ['CNV-2']],
  ] as const)('a re-imported export, choice %s', (choix, comptes, codes) => {
    const plan = planifierImport(CONVOCATIONS, analyser(CONVOCATIONS, exporte, [stocke]), choix);
    expect(plan).toMatchObject(comptes);
    expect(plan.fiches.map((f) => f.valeurs['code_convocation'])).toEqual(codes);
    expect(plan.fiches.every((f) => !('id' in f.valeurs))).toBe(true);
  });

  it('an update writes the stored record with only the edited cells changed, at the version it was read', () => {
    const ligne = texteCsv(CONVOCATIONS, [
      { ...stocke, montant_verse: '1 000', reste_a_payer: 2000.5 },
    ]).split('\r\n')[1];
    const plan = planifierImport(
      CONVOCATIONS,
      analyser(CONVOCATIONS, fichier(ligne ?? ''), [stocke]),
      'mettre-a-jour',
    );
    expect(plan.misesAJour).toBe(1);
    expect(plan.fiches).toEqual([
      {
        versionDeBase: 3,
        valeurs: {
          code_convocation: 'CNV-1',
          intitule_obligation: 'Oral',
          centre_examen: 'Lycée " A "',
          montant_attendu: 2500.5,
          montant_verse: 1000,
          reste_a_payer: 1500.5,
          statut: 'À vérifier',
          est_exemple: false,
          id: 'id-1',
          cree_le: '2026-11-01T08:00:00.000Z',
        },
      },
    ]);
  });

  it.each([
    ['a number written with a decimal comma', 'CNV-1;;;;Oral;Lycée " A ";2500,5;500;;À vérifier'],
    ['cells the stored record leaves empty', 'CNV-1;;;;Oral;Lycée " A ";2500.5;500;;À vérifier;'],
  ])('an update of a row naming the stored values another way writes nothing: %s', (_cas, ligne) => {
    const plan = planifierImport(
      CONVOCATIONS,
      analyser(CONVOCATIONS, fichier(ligne.replace('Lycée " A "', '"Lycée "" A """')), [stocke]),
      'mettre-a-jour',
    );
    expect(plan).toMatchObject({ fiches: [], inchangees: 1 });
  });
});

describe('planifierImport: a reference several stored records share', () => {
  // The chapters of one subject carry its code, the programme's reference.
  const chapitre = (n: number): ValeursEnregistrement => ({
    id: `ch-${n}`,
    version_enregistrement: 1,
    code_matiere: 'MATH',
    matiere_serie: 'Mathématiques',
    serie_bac: 'Terminale C (Maths-Physique)',
    coefficient: 5,
    chapitre_cle: `Chapitre ${n}`,
    date_cible: '01/03/2027',
    nb_chapitres: 3,
    montant_attendu: 0,
    montant_verse: 0,
    reste_a_payer: 0,
    statut: 'Prioritaire',
  });
  const stockes = [chapitre(1), chapitre(2), chapitre(3)];

  it.each([
    [
      'the edited chapter updates its own record, the others stay',
      [chapitre(1), { ...chapitre(2), statut: 'Maîtrisé' }, chapitre(3)],
      { misesAJour: 1, inchangees: 2, creees: 0 },
      [['ch-2', 'Chapitre 2', 'Maîtrisé']],
    ],
    [
      'rows in another order still find their own records',
      [chapitre(3), { ...chapitre(1), statut: 'En révision' }, chapitre(2)],
      { misesAJour: 1, inchangees: 2, creees: 0 },
      [['ch-1', 'Chapitre 1', 'En révision']],
    ],
    [
      'a fourth chapter of the subject is added',
      [...stockes, chapitre(4)],
      { misesAJour: 0, inchangees: 3, creees: 1 },
      [[undefined, 'Chapitre 4', 'Prioritaire']],
    ],
  ])('%s', (_cas, lignes, comptes, ecrites) => {
    const analyse = analyser(PROGRAMME, texteCsv(PROGRAMME, lignes), stockes);
    expect(analyse.doublons).toBe(lignes.length);
    const plan = planifierImport(PROGRAMME, analyse, 'mettre-a-jour');
    expect(plan).toMatchObject(comptes);
    expect(plan.fiches.map((f) => [f.valeurs['id'], f.valeurs['chapitre_cle'], f.valeurs['statut']])).toEqual(
      ecrites,
    );
  });
});
