// Steps shared by the document tests: many records written at once, a downloaded PDF read back with poppler.
import { execFileSync } from 'node:child_process';
import { expect, type Download, type Page } from '@playwright/test';
import { ecrireLigne } from './outils-securite';
import { matiereProgramme } from '../commun/fiche-programme';

const MATIERES = ['Mathématiques', 'Physique-Chimie', 'SVT', 'Philosophie'];

/** Writes records debut to fin - 1 of the programme register past the page's engine, as another window would. */
export async function ecrireMatieres(page: Page, fin: number, debut = 0): Promise<void> {
  for (let i = debut; i < fin; i += 1) {
    const horodatage = new Date(Date.UTC(2026, 0, 1, 8, i)).toISOString();
    await ecrireLigne(page, 'matieres_programme', {
      id: `mat-${String(i).padStart(3, '0')}`,
      op_uuid: `op-mat-${i}`,
      version_enregistrement: 1,
      cree_le: horodatage,
      modifie_le: horodatage,
      est_exemple: false,
      est_formation: false,
      code_matiere: `MAT-2026-${String(i + 1).padStart(3, '0')}`,
      matiere_serie: MATIERES[i % MATIERES.length],
      serie_bac: 'Terminale D (Sciences Nat.)',
      coefficient: 1 + (i % 5),
      chapitre_cle: `Chapitre ${i + 1}`,
      date_cible: `${String((i % 28) + 1).padStart(2, '0')}/05/2027`,
      nb_chapitres: 6,
      montant_attendu: 1000 * (i + 1),
      montant_verse: 500,
      reste_a_payer: 1000 * (i + 1) - 500,
      statut: 'En révision',
      observations: '',
    });
  }
}

export interface PdfLu {
  readonly texte: string;
  readonly infos: string;
  readonly chemin: string;
}

/** Saves a downloaded PDF under the test's output folder and reads it back: text layout and page facts. */
export async function lirePdf(telechargement: Download, chemin: string): Promise<PdfLu> {
  await telechargement.saveAs(chemin);
  // Break opportunities (U+200B) are invisible: a reader copies the text without them.
  const texte = execFileSync('pdftotext', ['-layout', chemin, '-'], { encoding: 'utf8' })
    .replace(/\u00a0/g, ' ')
    .replace(/\u200b/g, '');
  const infos = execFileSync('pdfinfo', [chemin], { encoding: 'utf8' });
  return { texte, infos, chemin };
}

export async function ouvrirApercuListe(page: Page, moduleId: string): Promise<void> {
  await page.getByTestId(`apercu-${moduleId}`).click();
  await expect(page.getByTestId('visualiseur-a4-interne')).toBeVisible();
}

/** Writes n programme records in one transaction, past the page's engine, and announces them. */
export async function ecrireMatieresEnBloc(page: Page, n: number): Promise<void> {
  const lignes = Array.from({ length: n }, (_, i) => matiereProgramme(i));
  await page.evaluate(
    (lignes) =>
      new Promise<void>((resoudre, rejeter) => {
        const nomBase = 'dorven_com_dorven_preparation_bac';
        const table = 'matieres_programme';
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const db = ouverture.result;
          const transaction = db.transaction(table, 'readwrite');
          const magasin = transaction.objectStore(table);
          for (const ligne of lignes) magasin.put(ligne);
          transaction.onerror = () => rejeter(transaction.error);
          transaction.oncomplete = () => {
            db.close();
            const canal = new BroadcastChannel('dorven-tables-modifiees');
            canal.postMessage({ base: nomBase, tables: [table] });
            canal.close();
            resoudre();
          };
        };
      }),
    lignes,
  );
}
