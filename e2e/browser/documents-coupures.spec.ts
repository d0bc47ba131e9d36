import { execFileSync } from 'node:child_process';
import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { ecrireMatieresEnBloc, lirePdf, ouvrirApercuListe } from './outils-documents';
import { chargerExemples, ouvrirModule } from './outils-liste';
import { ecrireLigne } from './outils-securite';

test.use({ viewport: { width: 1280, height: 900 } });
// Each test produces PDFs or lays out hundreds of rows, on a machine shared with other suites.
test.describe.configure({ timeout: 120_000 });

const EMAIL = 'eleve.terminale.bac2027@exemple.fr';
const MOT_LONG = 'anticonstitutionnellement';
const CODE_90 = `REF${'7'.repeat(30)}${'X'.repeat(30)}${'Q'.repeat(27)}`;
const ENTETES = {
  portrait: [
    'Code matière',
    'Matière Terminale',
    'Coefficient',
    'Chapitre prioritaire',
    'Date objectif fin',
    'Coût annales / livres',
  ],
  landscape: [
    'Code matière',
    'Matière Terminale',
    'Coefficient',
    'Chapitre prioritaire',
    'Date objectif fin',
    'Coût annales / livres',
    'Série Bac',
    'Total chapitres',
    'Déjà acheté',
  ],
} as const;

/** A date, an amount or a totals cell: what must stay on one line. */
const INSECABLE = String.raw`^(\d{2}/\d{2}/\d{4}|-?[\d\u00a0]+ FCFA|TOTAL \(\d+\))$`;

async function ecrireLongues(page: Page) {
  const valeurs = [EMAIL, MOT_LONG, CODE_90];
  for (const [i, chapitre] of valeurs.entries()) {
    const horodatage = new Date(Date.UTC(2026, 0, 2, 8, i)).toISOString();
    await ecrireLigne(page, 'matieres_programme', {
      id: `long-${i}`,
      op_uuid: `op-long-${i}`,
      version_enregistrement: 1,
      cree_le: horodatage,
      modifie_le: horodatage,
      est_exemple: false,
      est_formation: false,
      code_matiere: `MAT-BAC-10${i}`,
      matiere_serie: 'Philosophie',
      serie_bac: 'Terminale A4 (Lettres-Philo)',
      coefficient: 3,
      chapitre_cle: chapitre,
      date_cible: `0${i + 1}/06/2027`,
      nb_chapitres: 8,
      montant_attendu: 12_500,
      montant_verse: 2500,
      reste_a_payer: 10_000,
      statut: 'Prioritaire',
      observations: '',
    });
  }
}

async function choisirOrientationListe(page: Page, orientation: 'portrait' | 'landscape') {
  await page.getByTestId(`orientation-liste-${orientation}`).check({ force: true });
}

interface MesureCellule {
  readonly texte: string;
  readonly lignes: number;
  readonly deborde: boolean;
}

/** For every cell of the tables under `racine`: its text, how many line boxes it spans, whether it overflows. */
function mesurerCellules(page: Page, racine: string): Promise<MesureCellule[]> {
  return page.evaluate((racine) => {
    const cellules = [...document.querySelectorAll<HTMLElement>(`${racine} td, ${racine} th`)];
    return cellules.map((cellule) => {
      const hauts = new Set<number>();
      const parcours = document.createTreeWalker(cellule, NodeFilter.SHOW_TEXT);
      for (let noeud = parcours.nextNode(); noeud; noeud = parcours.nextNode()) {
        const plage = document.createRange();
        plage.selectNodeContents(noeud);
        for (const r of plage.getClientRects()) if (r.width > 0) hauts.add(Math.round(r.top));
      }
      return {
        texte: (cellule.textContent ?? '').replace(/\u200b/g, '').trim(),
        lignes: hauts.size,
        deborde: cellule.scrollWidth > cellule.clientWidth + 1,
      };
    });
  }, racine);
}

function verifierCellules(mesures: readonly MesureCellule[]) {
  const insecables = mesures.filter((m) => new RegExp(INSECABLE).test(m.texte));
  expect(insecables.length).toBeGreaterThan(10);
  for (const m of insecables) expect(m, m.texte).toMatchObject({ lignes: 1 });
  for (const m of mesures) expect(m.deborde, m.texte).toBe(false);
  // The long values wrap inside their own cell.
  for (const valeur of [EMAIL, MOT_LONG, CODE_90]) {
    const cellule = mesures.find((m) => m.texte === valeur);
    expect(cellule?.lignes, valeur).toBeGreaterThan(1);
  }
}

/** Stubs the prints: each one records the document its frame holds, or "fenêtre" for the main window. */
async function intercepterImpressions(page: Page) {
  await page.evaluate(() => {
    const w = window as unknown as { __impressions: string[] };
    w.__impressions = [];
    window.print = () => w.__impressions.push('fenêtre');
    new MutationObserver((changements) => {
      for (const changement of changements)
        for (const noeud of changement.addedNodes) {
          if (!(noeud instanceof HTMLIFrameElement) || !noeud.contentWindow) continue;
          const cadre = noeud;
          noeud.contentWindow.print = () =>
            w.__impressions.push(cadre.contentDocument?.documentElement.outerHTML ?? 'vide');
        }
    }).observe(document.body, { childList: true });
  });
}

function impressions(page: Page): Promise<string[]> {
  return page.evaluate(() => (window as unknown as { __impressions: string[] }).__impressions);
}

test.beforeEach(async ({ page }) => {
  await entrerDansApplication(page);
  await chargerExemples(page);
  await ecrireLongues(page);
  await ouvrirModule(page, 'module1');
  await expect(page.getByTestId('liste-compteur')).toContainText('6');
});

test('l’état du programme avec une adresse e-mail garde toutes ses colonnes et son total en PDF, dans les deux orientations', async ({
  page,
}, testInfo) => {
  for (const orientation of ['portrait', 'landscape'] as const) {
    await choisirOrientationListe(page, orientation);
    await ouvrirApercuListe(page, 'module1');
    const feuille = page.getByTestId('apercu-feuille-a4');
    await expect(feuille).toHaveAttribute('data-orientation', orientation);
    const montant = ENTETES[orientation].indexOf('Coût annales / livres');
    const total = (await feuille.locator('tfoot td').nth(montant).textContent())?.replace(/\u00a0/g, ' ');
    // Three examples (9 500, 8 000 and 6 500 FCFA) and three records of 12 500 FCFA.
    expect(total).toBe('61 500 FCFA');

    const telechargement = page.waitForEvent('download');
    await page.getByTestId('apercu-telecharger-pdf').click();
    const pdf = await lirePdf(await telechargement, testInfo.outputPath(`etat-long-${orientation}.pdf`));
    // Read in drawing order, a header that wraps over two lines reads whole once the lines are joined.
    const brut = execFileSync('pdftotext', ['-raw', pdf.chemin, '-'], { encoding: 'utf8' })
      .replace(/\u200b/g, '')
      .replace(/\s+/g, ' ');
    for (const entete of ENTETES[orientation]) expect(brut).toContain(entete);
    expect(brut).toContain('TOTAL (6)');
    expect(brut).toContain('61 500 FCFA');

    // Nothing is drawn past the right margin.
    const largeur = orientation === 'portrait' ? 595.28 : 841.89;
    const boites = execFileSync('pdftotext', ['-bbox', pdf.chemin, '-'], { encoding: 'utf8' });
    const droites = [...boites.matchAll(/xMax="([\d.]+)"/g)].map((m) => Number(m[1]));
    expect(droites.length).toBeGreaterThan(50);
    expect(Math.max(...droites)).toBeLessThanOrEqual(largeur - 27);
    await page.getByTestId('fermer-apercu').click();
  }
});

test('sur la feuille à l’écran et sur la page d’impression, aucune date, aucun montant ni total ne passe à la ligne', async ({
  page,
  context,
}, testInfo) => {
  await intercepterImpressions(page);
  for (const orientation of ['portrait', 'landscape'] as const) {
    await choisirOrientationListe(page, orientation);
    await ouvrirApercuListe(page, 'module1');
    await expect(page.getByTestId('apercu-feuille-a4')).toHaveAttribute('data-orientation', orientation);
    verifierCellules(await mesurerCellules(page, '[data-testid="apercu-feuille-a4"]'));

    // The print frame holds the document itself, and it is the frame that is printed.
    const avant = (await impressions(page)).length;
    await page.getByTestId('apercu-imprimer').click();
    await expect.poll(async () => (await impressions(page)).length).toBe(avant + 1);
    const html = (await impressions(page))[avant] ?? '';
    expect(html).not.toBe('fenêtre');
    expect(html).toContain('<h1>ÉTAT — MATIÈRES, PROGRAMME ET CHAPITRES</h1>');
    expect(html).toContain(`size:A4 ${orientation}`);
    expect(html.match(/<tr>/g)).toHaveLength(7);
    expect(html).toContain('<tr class="tot">');
    await expect.poll(() => page.locator('iframe').count()).toBe(0);

    // The print page laid out at the printable width of the sheet (A4 less its margins, 96 px per inch).
    const largeurMm = orientation === 'portrait' ? 210 - 2 * 12 : 297 - 2 * 10;
    const impression = await context.newPage();
    await impression.setViewportSize({ width: Math.floor((largeurMm * 96) / 25.4), height: 900 });
    await impression.emulateMedia({ media: 'print' });
    await impression.setContent(html);
    verifierCellules(await mesurerCellules(impression, 'table'));
    await impression.pdf({
      path: testInfo.outputPath(`impression-${orientation}.pdf`),
      preferCSSPageSize: true,
      printBackground: true,
    });
    await impression.close();
    await page.getByTestId('fermer-apercu').click();
  }
});

test('la fiche vierge prend l’orientation choisie pour la liste dans cette vue', async ({
  page,
}, testInfo) => {
  // Remembered for blank forms: landscape (the default); chosen for the list here: portrait.
  await choisirOrientationListe(page, 'portrait');
  const telechargement = page.waitForEvent('download');
  await page.getByTestId('fiche-vierge-module1').click();
  const fichier = await telechargement;
  expect(fichier.suggestedFilename()).toBe('fiche-vierge-module1-portrait.pdf');
  const pdf = await lirePdf(fichier, testInfo.outputPath('vierge-portrait.pdf'));
  expect(pdf.infos).toMatch(/Page size:\s+595\.28 x 841\.89 pts \(A4\)/);
  expect(pdf.texte).toContain('FICHE DE SAISIE VIERGE — MATIÈRES, PROGRAMME ET CHAPITRES');
  await expect(
    page.getByText('Fichier « fiche-vierge-module1-portrait.pdf » téléchargé. (Portrait (A4 vertical))'),
  ).toBeVisible();
});

test('un long état montre sa progression sans figer la page, s’annule, puis se produit en entier', async ({
  page,
}, testInfo) => {
  await ecrireMatieresEnBloc(page, 2000);
  await page.getByRole('button', { name: 'Accueil' }).first().click();
  await ouvrirModule(page, 'module1');
  await expect(page.getByTestId('liste-compteur')).toContainText('2006');
  await ouvrirApercuListe(page, 'module1');
  let telecharge = false;
  page.on('download', () => {
    telecharge = true;
  });

  await page.getByTestId('apercu-telecharger-pdf').click();
  const progression = page.getByTestId('doc-pdf-progression');
  // The engine's 2 MB of script are loaded first, then the rows are laid out.
  await expect(progression).toContainText(
    /Génération du PDF : (mise en page, ligne \d+ sur 2007|page \d+ sur \d+)…/,
    { timeout: 60_000 },
  );
  // The page answers while the document is produced: the viewer still turns its pages.
  await page.getByTestId('doc-page-suiv').click();
  await expect(page.getByTestId('doc-page-ind')).toHaveText('Page 2 / 201');
  await expect(progression).toBeVisible();

  await progression.getByTestId('doc-pdf-annuler').click();
  await expect(page.getByTestId('barre-doc-inferieure')).toContainText('Génération du PDF annulée.');
  await expect(progression).toHaveCount(0);
  expect(telecharge).toBe(false);

  // The records reach the worker in slices: the file holds each of them once, in the order of the print
  // page, which the page builds itself from the same list.
  const telechargement = page.waitForEvent('download', { timeout: 90_000 });
  await page.getByTestId('apercu-telecharger-pdf').click();
  const pdf = await lirePdf(await telechargement, testInfo.outputPath('etat-long.pdf'));
  expect(pdf.texte).toContain('TOTAL (2006)');
  await intercepterImpressions(page);
  await page.getByTestId('apercu-imprimer').click();
  await expect.poll(async () => (await impressions(page)).length).toBe(1);
  const codes = (texte: string) => [...texte.matchAll(/MAT-2026-\d{5}/g)].map((m) => m[0]);
  const dansLaListe = codes((await impressions(page))[0] ?? '');
  expect(new Set(dansLaListe).size).toBe(2000);
  expect(codes(pdf.texte)).toEqual(dansLaListe);
});
