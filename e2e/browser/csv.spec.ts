import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples, compteur, entrerEnLecteur, ouvrirModule } from './outils-liste';
import { ecrireLigne, lireTable } from './outils-securite';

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
    const lu = JSON.parse(
      execFileSync(
        'python3',
        [
          '-c',
          'import csv,json,sys; print(json.dumps(list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline=""), delimiter=";"))))',
          chemin,
        ],
        { encoding: 'utf8' },
      ),
    ) as string[][];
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
    await page.getByTestId('csv-import-module4').setInputFiles(chemin);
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
    await page.getByTestId('csv-import-module4').setInputFiles(chemin);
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
    const importer = page.getByTestId('csv-import-module1');
    await importer.setInputFiles(fichierCsv('vide.csv', '\uFEFFcode_matiere;matiere_serie\r\n'));
    await expect(information(page)).toHaveText('Le fichier CSV ne contient aucune donnée à importer.');

    await importer.setInputFiles(
      fichierCsv(
        'virgules.csv',
        'MATIÈRE TERMINALE,coût annales / livres,Déjà acheté,Reste supports\n"Philo, morale","9 500",1000,1\nSVT,"10,5",,\n',
      ),
    );
    await expect(information(page)).toHaveText('2 ligne(s) importée(s) depuis le fichier CSV.');
    const lignes = await lireTable(page, 'matieres_programme');
    expect(lignes.map((e) => [e['matiere_serie'], e['montant_attendu'], e['reste_a_payer']]).sort()).toEqual([
      ['Philo, morale', 9500, 8500],
      ['SVT', 10.5, 10.5],
    ]);
    for (const ligne of lignes) expect(String(ligne['code_matiere'])).toMatch(/^MAT-\d{4}-\d{4}$/);
  });

  test('a long import reports its progress while the list stays usable', async ({ page }) => {
    await entrerDansApplication(page);
    await ouvrirModule(page, 'module2');
    const corps = Array.from({ length: 800 }, (_, i) => `SEA-${i};Notion ${i};45`);
    await page
      .getByTestId('csv-import-module2')
      .setInputFiles(fichierCsv('long.csv', ['code_seance;theme_revise;duree_minutes', ...corps].join('\n')));
    await expect(information(page)).toHaveText(/^Import : \d[\d\u202f]* \/ 800 lignes…$/);
    const recherche = page.getByRole('searchbox', { name: /^Rechercher dans/ });
    await recherche.fill('notion');
    await expect(recherche).toHaveValue('notion');
    // The search answered while the rows were still being written.
    await expect(information(page)).toHaveText(/^Import : /);
    await expect(information(page)).toHaveText('800 ligne(s) importée(s) depuis le fichier CSV.', {
      timeout: 60_000,
    });
    await expect(compteur(page)).toHaveText('800 éléments');
  });

  test('in training mode the rows become training records', async ({ page }) => {
    await entrerDansApplication(page);
    await ouvrirModule(page, 'module1');
    await page.getByRole('button', { name: 'Ajouter Matière / Chapitre Bac' }).click();
    await page.getByRole('button', { name: "S'entraîner sur ce formulaire" }).click();
    await expect(page.getByText('Mode formation — Données fictives isolées')).toBeVisible();
    await page
      .getByTestId('csv-import-module1')
      .setInputFiles(fichierCsv('formation.csv', 'matiere_serie;coefficient\nExercice;2'));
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

  test('the import sits in the tools drawer and fills the phone table', async ({ page }) => {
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
    await expect(information(page)).toHaveText('2 ligne(s) importée(s) depuis le fichier CSV.');
    await expect(page.getByRole('button', { name: 'Outils ▾' })).toBeVisible();
    await expect(page.locator('table.dorven-table-mobile tbody tr[data-ligne]')).toHaveCount(2);
  });
});
