import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples, colonne, compteur, entrerEnLecteur, ouvrirModule } from './outils-liste';
import { ecrireLigne, lireTable, tenirTable } from './outils-securite';

const TABLE_M4 = 'epreuves_dossier_bac';
const CHAMPS_M4 = [
  'code_convocation',
  'date_epreuve',
  'code_matiere',
  'nature_obligation',
  'intitule_obligation',
  'centre_examen',
  'montant_attendu',
  'montant_verse',
  'reste_a_payer',
  'statut',
  'observations',
];
const ILLISIBLE = "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.";
const PNG = Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex');

function information(page: Page) {
  return page.locator('.dorven-liste-info span');
}

function apercu(page: Page) {
  return page.getByRole('dialog', { name: 'Aperçu de l’import CSV' });
}

/** Chooses the file, checks the preview offers `lignes` rows for the choice given, and imports them. */
async function importer(
  page: Page,
  moduleId: string,
  fichier: string | Parameters<Page['setInputFiles']>[1],
  lignes: number,
  choix?: string,
) {
  await page.getByTestId(`csv-import-${moduleId}`).setInputFiles(fichier);
  const dialogue = apercu(page);
  await expect(dialogue).toBeVisible();
  if (choix) await dialogue.getByRole('radio', { name: choix }).check();
  await dialogue.getByRole('button', { name: `Importer ${lignes} ligne${lignes > 1 ? 's' : ''}` }).click();
  await expect(dialogue).toHaveCount(0);
}

/** Runs Python's csv reader over a file and returns its rows. */
function lireAvecPython(chemin: string, encodage: string, separateur = ';'): string[][] {
  return JSON.parse(
    execFileSync(
      'python3',
      [
        '-c',
        'import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], encoding=sys.argv[2], newline=""), delimiter=sys.argv[3]))))',
        chemin,
        encodage,
        separateur,
      ],
      { encoding: 'utf8' },
    ),
  ) as string[][];
}

/** Writes rows with Python's csv writer, semicolon-separated, in the given encoding. */
function ecrireAvecPython(chemin: string, encodage: string, lignes: string[][]): void {
  execFileSync(
    'python3',
    [
      '-c',
      'import csv,json,sys; csv.writer(open(sys.argv[1], "w", encoding=sys.argv[2], newline=""), delimiter=";").writerows(json.loads(sys.argv[3]))',
      chemin,
      encodage,
      JSON.stringify(lignes),
    ],
    { encoding: 'utf8' },
  );
}

function fichierCsv(nom: string, texte: string) {
  return { name: nom, mimeType: 'text/csv', buffer: Buffer.from(texte, 'utf8') };
}

function champsDe(enregistrement: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(CHAMPS_M4.map((cle) => [cle, enregistrement[cle]]));
}

test.describe('CSV', () => {
  test.use({ viewport: { width: 1280, height: 900 } });

  test('an exported module4 list re-imports as a second copy of every record', async ({ page }, info) => {
    await entrerDansApplication(page);
    await chargerExemples(page);
    const horodatage = new Date().toISOString();
    await ecrireLigne(page, TABLE_M4, {
      id: 'cnv-difficile',
      op_uuid: 'op-cnv-difficile',
      version_enregistrement: 1,
      cree_le: horodatage,
      modifie_le: horodatage,
      est_exemple: false,
      est_formation: false,
      code_convocation: 'CNV-2027-0042',
      date_epreuve: '22/06/2027',
      code_matiere: 'MAT-BAC-002',
      nature_obligation: 'Épreuve orale / TP',
      intitule_obligation: 'Oral de langue, salle 4',
      centre_examen: 'Lycée "Moderne"; annexe',
      montant_attendu: 2500.5,
      montant_verse: 500,
      reste_a_payer: 2000.5,
      statut: 'À vérifier',
      observations: 'Première ligne\nDeuxième "ligne"; avec point-virgule\r\nTroisième, avec virgule',
    });
    await ouvrirModule(page, 'module4');
    await expect(compteur(page)).toHaveText('4 éléments');

    const telechargement = page.waitForEvent('download');
    await page.getByTestId('csv-export-module4').click();
    const fichier = await telechargement;
    const nom = fichier.suggestedFilename();
    expect(nom).toMatch(/^module4-\d{2}-\d{2}-\d{4}\.csv$/);
    await expect(information(page)).toHaveText(`4 ligne(s) CSV exportée(s). Fichier « ${nom} » téléchargé.`);
    const chemin = info.outputPath(nom);
    await fichier.saveAs(chemin);
    const octets = readFileSync(chemin);
    expect([...octets.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(octets.subarray(-2).toString()).not.toBe('\r\n');

    // A spreadsheet-style reader sees the header and four rows of eleven cells, the text area whole.
    const lu = lireAvecPython(chemin, 'utf-8-sig');
    expect(lu).toHaveLength(5);
    expect(lu.every((ligne) => ligne.length === 11)).toBe(true);
    expect(lu[0]?.[0]).toBe('Réf. épreuve');
    expect(lu.find((ligne) => ligne[0] === 'CNV-2027-0042')?.slice(5)).toEqual([
      'Lycée "Moderne"; annexe',
      '2500.5',
      '500',
      '2000.5',
      'À vérifier',
      'Première ligne\nDeuxième "ligne"; avec point-virgule\r\nTroisième, avec virgule',
    ]);

    const avant = await lireTable(page, TABLE_M4);
    await importer(page, 'module4', chemin, 4, 'Les ajouter quand même');
    await expect(information(page)).toHaveText('4 ligne(s) importée(s) depuis le fichier CSV.');
    await expect(compteur(page)).toHaveText('8 éléments');
    const apres = await lireTable(page, TABLE_M4);
    expect(apres).toHaveLength(8);
    const anciensIds = new Set(avant.map((e) => e['id']));
    const copies = apres.filter((e) => !anciensIds.has(e['id']));
    expect(copies).toHaveLength(4);
    const trier = (liste: Record<string, unknown>[]) =>
      liste
        .map(champsDe)
        .sort((a, b) => String(a['code_convocation']).localeCompare(String(b['code_convocation'])));
    expect(trier(copies)).toEqual(trier(avant));
    for (const copie of copies) expect(copie).toMatchObject({ est_exemple: false, est_formation: false });

    // The input was cleared: choosing the same file again imports it again.
    await importer(page, 'module4', chemin, 4, 'Les ajouter quand même');
    await expect(compteur(page)).toHaveText('12 éléments');
  });

  test('a PNG renamed .csv is refused and the records already there stay', async ({ page }) => {
    await entrerDansApplication(page);
    await chargerExemples(page);
    await ouvrirModule(page, 'module4');
    const avant = await lireTable(page, TABLE_M4);
    await page
      .getByTestId('csv-import-module4')
      .setInputFiles({ name: 'photo.csv', mimeType: 'text/csv', buffer: PNG });
    await expect(information(page)).toHaveText(ILLISIBLE);
    expect(await lireTable(page, TABLE_M4)).toEqual(avant);
    await expect(compteur(page)).toHaveText('3 éléments (exemples)');
  });

  test('a header-only file and a comma file with headers in any case', async ({ page }) => {
    await entrerDansApplication(page);
    await ouvrirModule(page, 'module1');
    await expect(page.getByTestId('csv-export-module1')).toBeDisabled();
    const controle = page.getByTestId('csv-import-module1');
    await controle.setInputFiles(fichierCsv('vide.csv', '\uFEFFcode_matiere;matiere_serie\r\n'));
    await expect(information(page)).toHaveText('Le fichier CSV ne contient aucune donnée à importer.');

    await importer(
      page,
      'module1',
      fichierCsv(
        'virgules.csv',
        'MATIÈRE TERMINALE,coût annales / livres,Déjà acheté,Reste supports\n"Philo, morale","9 500",1000,1\nSVT,"10,5",,\n',
      ),
      2,
    );
    await expect(information(page)).toHaveText('2 ligne(s) importée(s) depuis le fichier CSV.');
    const lignes = await lireTable(page, 'matieres_programme');
    expect(lignes.map((e) => [e['matiere_serie'], e['montant_attendu'], e['reste_a_payer']]).sort()).toEqual([
      ['Philo, morale', 9500, 8500],
      ['SVT', 10.5, 10.5],
    ]);
    for (const ligne of lignes) expect(String(ligne['code_matiere'])).toMatch(/^MAT-\d{4}-\d{4}$/);
  });

  test('the list stays usable while an import waits for the database', async ({ page }) => {
    test.slow();
    await entrerDansApplication(page);
    await chargerExemples(page);
    await ouvrirModule(page, 'module2');
    // Another connection holds the journal: the import's first batch cannot be written until it lets go.
    const libererJournal = await tenirTable(page, 'journal');
    const corps = Array.from({ length: 800 }, (_, i) => `SEA-${i};Notion ${i};45`);
    await importer(
      page,
      'module2',
      fichierCsv('long.csv', ['code_seance;theme_revise;duree_minutes', ...corps].join('\n')),
      800,
    );
    const controle = page.getByTestId('csv-import-module2');
    await expect(controle).toHaveAttribute('aria-disabled', 'true');
    const champ = page.getByRole('searchbox', { name: /^Rechercher dans/ });
    await champ.fill('REV-BAC-102');
    await expect(compteur(page)).toHaveText('1 élément (exemples)');
    // Still waiting: the list answered while the rows were not written yet.
    await expect(controle).toHaveAttribute('aria-disabled', 'true');

    await libererJournal();
    await expect(information(page)).toHaveText('800 ligne(s) importée(s) depuis le fichier CSV.', {
      timeout: 60_000,
    });
    await expect(controle).toHaveAttribute('aria-disabled', 'false');
    await champ.fill('');
    await expect(compteur(page)).toHaveText('803 éléments');
  });

  test('in training mode the rows become training records', async ({ page }) => {
    await entrerDansApplication(page);
    await ouvrirModule(page, 'module1');
    await page.getByRole('button', { name: 'Ajouter Matière / Chapitre Bac' }).click();
    await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).click();
    await expect(page.getByText('Mode formation — Données fictives isolées')).toBeVisible();
    await importer(page, 'module1', fichierCsv('formation.csv', 'matiere_serie;coefficient\nExercice;2'), 1);
    await expect(information(page)).toHaveText('1 ligne(s) importée(s) depuis le fichier CSV.');
    expect(await lireTable(page, 'matieres_programme')).toEqual([
      expect.objectContaining({ matiere_serie: 'Exercice', coefficient: 2, est_formation: true }),
    ]);
  });

  test('a reader can export but is offered no import', async ({ page }) => {
    await entrerDansApplication(page);
    await chargerExemples(page);
    await entrerEnLecteur(page);
    await ouvrirModule(page, 'module4');
    await expect(compteur(page)).toHaveText('3 éléments (exemples) · Lecture seule');
    await expect(page.getByTestId('csv-import-module4')).toHaveCount(0);
    await expect(page.getByTestId('csv-export-module4')).toBeEnabled();
  });
});

test.describe('CSV on a phone', () => {
  test.use({ viewport: { width: 375, height: 812 } });

  test('the import sits in the tools drawer and fills the phone table', async ({ page }, info) => {
    await entrerDansApplication(page);
    await ouvrirModule(page, 'module4');
    await page.getByRole('button', { name: 'Outils ▾' }).click();
    await page
      .getByTestId('csv-import-module4')
      .setInputFiles(
        fichierCsv(
          'm4.csv',
          'Réf. épreuve;Épreuve / Démarche;Frais prévus\nCNV-1;Oral;3 000\nCNV-2;Écrit;1500',
        ),
      );
    const dialogue = apercu(page);
    await expect(dialogue.getByTestId('csv-apercu-lignes').locator('tbody tr')).toHaveCount(2);
    await page.screenshot({ path: info.outputPath('apercu-375.png') });
    await dialogue.getByRole('button', { name: 'Importer 2 lignes' }).click();
    await expect(information(page)).toHaveText('2 ligne(s) importée(s) depuis le fichier CSV.');
    await expect(page.getByRole('button', { name: 'Outils ▾' })).toBeVisible();
    await expect(page.locator('table.dorven-table-mobile tbody tr[data-ligne]')).toHaveCount(2);
  });
});

test.describe('CSV from real spreadsheets', () => {
  test.use({ viewport: { width: 1280, height: 900 } });
  // Each test enters the application, runs Python and imports several files: on a busy machine that is more
  // than the default allowance, whatever the page does.
  test.slow();

  test('a Windows-1252 semicolon file written by Python reads its accents and French amounts', async ({
    page,
  }, info) => {
    await entrerDansApplication(page);
    await ouvrirModule(page, 'module1');
    const chemin = info.outputPath('tableur-cp1252.csv');
    ecrireAvecPython(chemin, 'cp1252', [
      [
        'Code matière',
        'Matière Terminale',
        'Coefficient',
        'Coût annales / livres',
        'Déjà acheté',
        'Niveau maîtrise',
        'Formules clés & méthodes',
      ],
      [
        'MAT-CP-1',
        'Français — Dissertation',
        '3',
        '9 500',
        '2\u00a0000 FCFA',
        'Maîtrisé',
        'Œuvre : « L’Étranger »',
      ],
      ['MAT-CP-2', 'Histoire-Géographie', '2,5', '1.500', '13,5', 'à renforcer', 'Frise ; dates "clés"'],
    ]);
    // Not UTF-8: "é" is the single byte 0xE9.
    expect(readFileSync(chemin).includes(0xe9)).toBe(true);

    await page.getByTestId('csv-import-module1').setInputFiles(chemin);
    const dialogue = apercu(page);
    await expect(dialogue).toContainText('Fichier lu en Windows-1252 (il n’était pas en UTF-8).');
    await expect(dialogue.getByTestId('csv-apercu-resume')).toHaveText(
      '2 ligne(s) de données, séparateur point-virgule.',
    );
    await expect(dialogue.getByTestId('csv-apercu-lignes')).toContainText('Français — Dissertation');
    await expect(dialogue.getByTestId('csv-apercu-remplacees')).toContainText(
      'ligne 2, « Coût annales / livres » : « 9 500 » → 9500',
    );
    await page.screenshot({ path: info.outputPath('apercu-cp1252-1280.png') });
    await dialogue.getByRole('button', { name: 'Importer 2 lignes' }).click();
    await expect(information(page)).toHaveText(
      '2 ligne(s) importée(s) depuis le fichier CSV. Fichier lu en Windows-1252 (il n’était pas en UTF-8).',
    );
    const lignes = await lireTable(page, 'matieres_programme');
    const parCode = Object.fromEntries(lignes.map((l) => [l['code_matiere'], l]));
    expect(parCode['MAT-CP-1']).toMatchObject({
      matiere_serie: 'Français — Dissertation',
      coefficient: 3,
      montant_attendu: 9500,
      montant_verse: 2000,
      reste_a_payer: 7500,
      statut: 'Maîtrisé',
      observations: 'Œuvre : « L’Étranger »',
    });
    expect(parCode['MAT-CP-2']).toMatchObject({
      coefficient: 2.5,
      montant_attendu: 1500,
      montant_verse: 13.5,
      statut: 'À renforcer',
      observations: 'Frise ; dates "clés"',
    });
  });

  test('a stray quote in an unquoted cell is text, as Python reads it; an unclosed quote writes nothing', async ({
    page,
  }, info) => {
    await entrerDansApplication(page);
    await ouvrirModule(page, 'module1');
    const chemin = info.outputPath('guillemets.csv');
    writeFileSync(
      chemin,
      'Code matière;Matière Terminale;Coefficient\r\nMAT-Q-1;Écran 12" pouces;2\r\nMAT-Q-2;Câble 3" long;1\r\nMAT-Q-3;Normal;4\r\n',
    );
    const python = lireAvecPython(chemin, 'utf-8');
    expect(python.slice(1)).toEqual([
      ['MAT-Q-1', 'Écran 12" pouces', '2'],
      ['MAT-Q-2', 'Câble 3" long', '1'],
      ['MAT-Q-3', 'Normal', '4'],
    ]);
    await importer(page, 'module1', chemin, 3);
    await expect(information(page)).toHaveText('3 ligne(s) importée(s) depuis le fichier CSV.');
    const lues = (await lireTable(page, 'matieres_programme'))
      .map((l) => [l['code_matiere'], l['matiere_serie'], String(l['coefficient'])])
      .sort((a, b) => String(a[0]).localeCompare(String(b[0])));
    expect(lues).toEqual(python.slice(1));

    await page
      .getByTestId('csv-import-module1')
      .setInputFiles(
        fichierCsv(
          'ouvert.csv',
          'Code matière;Matière Terminale\nMAT-O-1;Physique\nMAT-O-2;"Jamais fermé\nMAT-O-3;Chimie\n',
        ),
      );
    await expect(information(page)).toHaveText(
      'Ligne 3 : un guillemet ouvert n’est jamais fermé. Aucune ligne n’a été importée.',
    );
    await expect(apercu(page)).toHaveCount(0);
    expect(await lireTable(page, 'matieres_programme')).toHaveLength(3);
  });

  test('the preview lists unreadable values and warns of a file from another module', async ({
    page,
  }, info) => {
    await entrerDansApplication(page);
    await chargerExemples(page);
    await ouvrirModule(page, 'module1');
    const telechargement = page.waitForEvent('download');
    await page.getByTestId('csv-export-module1').click();
    const chemin = info.outputPath('programme.csv');
    await (await telechargement).saveAs(chemin);

    await page.getByRole('button', { name: 'Accueil' }).first().click();
    await ouvrirModule(page, 'module2');
    await page.getByTestId('csv-import-module2').setInputFiles(chemin);
    const dialogue = apercu(page);
    await expect(dialogue.getByRole('alert')).toHaveText(
      'Ce fichier semble venir d’un autre module : 1 colonne(s) sur 9 reconnue(s).',
    );
    await expect(dialogue.getByTestId('csv-apercu-ignorees')).toContainText('Matière Terminale');
    await page.screenshot({ path: info.outputPath('apercu-autre-module-1280.png') });
    await dialogue.getByRole('button', { name: 'Annuler' }).click();
    await expect(information(page)).toHaveText('Import CSV annulé : aucune ligne écrite.');
    expect(await lireTable(page, 'planning_revisions')).toHaveLength(3);

    await page.getByRole('button', { name: 'Accueil' }).first().click();
    await ouvrirModule(page, 'module4');

    await page
      .getByTestId('csv-import-module4')
      .setInputFiles(
        fichierCsv(
          'illisible.csv',
          'Réf. épreuve;Date épreuve / dépôt;Frais prévus;Statut dossier\nCNV-X1;31/02/2027;-500;Inventé\nCNV-X2;01/03/2027;environ mille;Prêt\n',
        ),
      );
    const illisibles = dialogue.getByTestId('csv-apercu-illisibles');
    await expect(illisibles.locator('li')).toHaveText([
      'ligne 2, « Date épreuve / dépôt » : « 31/02/2027 » (date inexistante ou hors format JJ/MM/AAAA)',
      'ligne 2, « Frais prévus » : « -500 » (nombre négatif)',
      'ligne 2, « Statut dossier » : « Inventé » (valeur hors de la liste du champ)',
      'ligne 3, « Frais prévus » : « environ mille » (nombre illisible, 0 enregistré)',
    ]);
    await dialogue.getByRole('button', { name: 'Importer 2 lignes' }).click();
    await expect(information(page)).toHaveText(
      '2 ligne(s) importée(s) depuis le fichier CSV. 4 valeur(s) illisible(s) : ' +
        'ligne 2, « Date épreuve / dépôt » : « 31/02/2027 » (date inexistante ou hors format JJ/MM/AAAA) ; ' +
        'ligne 2, « Frais prévus » : « -500 » (nombre négatif) ; ' +
        'ligne 2, « Statut dossier » : « Inventé » (valeur hors de la liste du champ) ; ' +
        'ligne 3, « Frais prévus » : « environ mille » (nombre illisible, 0 enregistré).',
    );
  });

  test('rows whose reference exists: skip adds only the new, update changes only the edited, add copies', async ({
    page,
  }, info) => {
    await entrerDansApplication(page);
    await chargerExemples(page);
    await ouvrirModule(page, 'module4');
    const telechargement = page.waitForEvent('download');
    await page.getByTestId('csv-export-module4').click();
    const exporte = info.outputPath('convocations.csv');
    await (await telechargement).saveAs(exporte);
    const initiales = await lireTable(page, TABLE_M4);
    const parId = (liste: Record<string, unknown>[]) =>
      Object.fromEntries(liste.map((e) => [String(e['id']), e])) as Record<string, Record<string, unknown>>;

    // The export as it is: every row exists, nothing to add, and an update would change nothing.
    await page.getByTestId('csv-import-module4').setInputFiles(exporte);
    const dialogue = apercu(page);
    await expect(dialogue.getByRole('group')).toContainText(
      '3 ligne(s) portent une référence déjà présente (« Réf. épreuve ») :',
    );
    await expect(dialogue.getByRole('radio', { name: 'Les ignorer' })).toBeChecked();
    await expect(dialogue.getByRole('button', { name: 'Importer 0 ligne' })).toBeDisabled();
    await dialogue.getByRole('radio', { name: 'Mettre à jour les fiches existantes' }).check();
    await expect(dialogue.getByRole('button', { name: 'Importer 0 ligne' })).toBeDisabled();
    await dialogue.getByRole('button', { name: 'Annuler' }).click();
    expect(await lireTable(page, TABLE_M4)).toEqual(initiales);

    // One cell edited in a spreadsheet (read and written back by Python), one row added.
    const lignesCsv = lireAvecPython(exporte, 'utf-8-sig');
    const editee = lignesCsv[2] as string[];
    const code = editee[0];
    editee[5] = 'Lycée Technique, salle 12';
    lignesCsv.push([
      'CNV-NOUVELLE',
      '10/07/2027',
      '',
      '',
      'Oral de rattrapage',
      'Lycée B',
      '0',
      '0',
      '',
      'À vérifier',
      '',
    ]);
    const modifie = info.outputPath('convocations-modifiees.csv');
    ecrireAvecPython(modifie, 'utf-8-sig', lignesCsv);

    await importer(page, 'module4', modifie, 1);
    await expect(information(page)).toHaveText(
      '1 ligne(s) importée(s) depuis le fichier CSV. 3 ligne(s) ignorée(s) : référence déjà présente.',
    );
    const apresIgnorer = await lireTable(page, TABLE_M4);
    expect(apresIgnorer).toHaveLength(4);
    expect(parId(apresIgnorer)).toMatchObject(parId(initiales));

    await importer(page, 'module4', modifie, 1, 'Mettre à jour les fiches existantes');
    await expect(information(page)).toHaveText(
      '1 ligne(s) importée(s) depuis le fichier CSV. 1 fiche(s) existante(s) mise(s) à jour. 3 ligne(s) identique(s) à la fiche existante.',
    );
    const apresMaj = parId(await lireTable(page, TABLE_M4));
    for (const [id, avant] of Object.entries(parId(apresIgnorer))) {
      if (avant['code_convocation'] !== code) {
        expect(apresMaj[id]).toEqual(avant);
        continue;
      }
      expect(apresMaj[id]).toEqual({
        ...avant,
        centre_examen: 'Lycée Technique, salle 12',
        est_exemple: false,
        op_uuid: expect.any(String),
        version_enregistrement: Number(avant['version_enregistrement']) + 1,
        modifie_le: expect.any(String),
      });
    }

    await importer(page, 'module4', modifie, 4, 'Les ajouter quand même');
    await expect(compteur(page)).toHaveText('8 éléments');
  });

  test('the export holds only the rows the search and status filter leave, in list order', async ({
    page,
  }, info) => {
    await entrerDansApplication(page);
    await chargerExemples(page);
    await ouvrirModule(page, 'module4');
    await page.getByRole('searchbox', { name: /^Rechercher dans/ }).fill('epreuve');
    await page.getByRole('button', { name: /Frais prévus/ }).click();
    await page.getByRole('button', { name: 'Frais prévus [A-Z]' }).click();
    await expect(page.getByRole('columnheader', { name: 'Frais prévus [Z-A]' })).toBeVisible();
    await expect(compteur(page)).toHaveText('2 éléments (exemples)');
    const affichees = await colonne(page, 1);

    const telechargement = page.waitForEvent('download');
    await page.getByTestId('csv-export-module4').click();
    const chemin = info.outputPath('filtre.csv');
    await (await telechargement).saveAs(chemin);
    const lu = lireAvecPython(chemin, 'utf-8-sig');
    expect(lu.slice(1).map((l) => l[0])).toEqual(affichees);

    await page.getByRole('combobox', { name: 'Filtrer par statut' }).selectOption('Prêt');
    await expect(compteur(page)).toHaveText('1 élément (exemples)');
    const telechargement2 = page.waitForEvent('download');
    await page.getByTestId('csv-export-module4').click();
    await (await telechargement2).saveAs(chemin);
    expect(
      lireAvecPython(chemin, 'utf-8-sig')
        .slice(1)
        .map((l) => l[0]),
    ).toEqual(await colonne(page, 1));
    expect(lireAvecPython(chemin, 'utf-8-sig')).toHaveLength(2);
  });
});
