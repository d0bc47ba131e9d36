import AxeBuilder from '@axe-core/playwright';
import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples } from './outils-liste';
import { lireTable } from './outils-securite';

// "Ma semaine" over the example records and the real local database, at a fixed clock.

const MATHS = 'Mathématiques — Analyse, Nombres complexes & Probabilités';

interface Seance {
  id: string;
  code_seance: string;
  date_seance: string;
  statut: string;
  version_enregistrement: number;
}

async function seance101(page: Page): Promise<Seance> {
  const seances = await lireTable<Seance>(page, 'planning_revisions');
  const trouvee = seances.find((s) => s.code_seance === 'REV-BAC-101');
  if (!trouvee) throw new Error('REV-BAC-101 absente');
  return trouvee;
}

async function journalDe(page: Page, id: string): Promise<string[]> {
  const entrees = await lireTable<{ action: string; cible: string; details: string }>(page, 'journal');
  return entrees.filter((e) => e.cible === `planning_revisions:${id}`).map((e) => `${e.action} ${e.details}`);
}

test.describe('ma semaine', () => {
  test.use({ viewport: { width: 1280, height: 900 } });

  test('place les séances, annales et épreuves sur leurs jours, et « Reporter à demain » puis « Fait » passent par l’écriture des fiches', async ({
    page,
  }) => {
    test.setTimeout(90_000);
    // Thursday 3 December 2026: REV-BAC-101 (Wednesday 2nd, still planned) is late.
    await page.clock.setFixedTime(new Date(2026, 11, 3, 10, 0, 0));
    await entrerDansApplication(page);
    await chargerExemples(page);

    const carte = page.getByTestId('carte-semaine');
    await expect(carte.getByTestId('carte-semaine-retards')).toHaveText('1 séance en retard');
    await expect(carte).toContainText("Rien de prévu aujourd'hui.");

    await page.getByTestId('nav-semaine').click();
    const ecran = page.getByTestId('ecran-semaine');
    await expect(ecran.getByTestId('semaine-libelle')).toHaveText(
      'Semaine du 30 novembre au 6 décembre 2026',
    );
    await expect(ecran.getByTestId('semaine-jour-2026-12-03')).toHaveAttribute('aria-current', 'date');
    const mercredi = ecran.getByTestId('semaine-jour-2026-12-02');
    const seance = mercredi.getByTestId('semaine-element-REV-BAC-101');
    await expect(seance).toContainText('18h30');
    await expect(seance).toContainText(MATHS);
    await expect(seance).toContainText('Exercices types Bac · 1 h 30');
    await expect(seance).toContainText('En retard');
    await expect(ecran.getByTestId('semaine-jour-2026-12-04')).toContainText('Sciences Physiques et Chimie');
    await expect(ecran.getByTestId('semaine-minutes')).toContainText('0 min faites sur 3 h prévues');

    // The week before holds the mock exams and a finished session.
    await ecran.getByRole('button', { name: 'Semaine précédente' }).click();
    await expect(ecran.getByTestId('semaine-libelle')).toHaveText('Semaine du 23 au 29 novembre 2026');
    const jeudi = ecran.getByTestId('semaine-jour-2026-11-26');
    await expect(jeudi.getByTestId('semaine-element-ANN-BAC-202')).toContainText('Annale / bac blanc');
    await expect(ecran.getByTestId('semaine-jour-2026-11-29')).toContainText('Terminé');
    await expect(ecran.getByTestId('semaine-minutes')).toContainText('2 h faites sur 2 h prévues');
    await ecran.getByRole('button', { name: "Aujourd'hui" }).click();

    const avant = await seance101(page);
    await seance.getByRole('button', { name: /^Reporter à demain/ }).click();
    await expect(ecran.getByRole('status')).toContainText('reportée au 04/12/2026');
    const vendredi = ecran.getByTestId('semaine-jour-2026-12-04');
    await expect(vendredi.getByTestId('semaine-element-REV-BAC-101')).not.toContainText('En retard');
    await expect(mercredi).toContainText('Rien de prévu');
    const reportee = await seance101(page);
    expect(reportee).toMatchObject({
      date_seance: '04/12/2026',
      statut: 'Planifié',
      version_enregistrement: avant.version_enregistrement + 1,
    });

    // Saturday: the postponed session is late again, and "Fait" finishes it.
    await page.clock.setFixedTime(new Date(2026, 11, 5, 9, 0, 0));
    await page.getByTestId('nav-accueil').click();
    await expect(carte.getByTestId('carte-semaine-retards')).toHaveText('1 séance en retard');
    await page.getByTestId('accueil-semaine').click();
    const enRetard = vendredi.getByTestId('semaine-element-REV-BAC-101');
    await expect(enRetard).toContainText('En retard');
    await enRetard.getByRole('button', { name: /^Fait/ }).click();
    await expect(ecran.getByRole('status')).toContainText('marquée comme terminée');
    await expect(enRetard).toContainText('Terminé');
    await expect(enRetard).not.toContainText('En retard');
    await expect(ecran.getByTestId('semaine-retards')).toHaveCount(0);
    await expect(ecran.getByTestId('semaine-minutes')).toContainText('1 h 30 faites sur 3 h prévues');
    expect(await seance101(page)).toMatchObject({
      statut: 'Terminé',
      version_enregistrement: avant.version_enregistrement + 2,
    });
    expect(await journalDe(page, avant.id)).toEqual(
      expect.arrayContaining([
        `MODIFICATION version=${avant.version_enregistrement + 1}`,
        `MODIFICATION version=${avant.version_enregistrement + 2}`,
      ]),
    );

    await page.getByTestId('nav-accueil').click();
    await expect(carte.getByTestId('carte-semaine-retards')).toHaveCount(0);
  });

  test('l’accueil montre le jour même, une épreuve officielle est marquée comme telle, une semaine vide dit quoi faire', async ({
    page,
  }) => {
    test.setTimeout(90_000);
    await page.clock.setFixedTime(new Date(2027, 0, 20, 8, 0, 0));
    await entrerDansApplication(page);
    await page.getByTestId('nav-semaine').click();
    await expect(page.getByTestId('semaine-vide')).toContainText('Rien de prévu cette semaine.');
    await page.getByTestId('nav-accueil').click();
    await chargerExemples(page);

    const aujourdhui = page.getByTestId('carte-semaine-aujourdhui');
    await expect(aujourdhui).toContainText(
      `Journée${MATHS} — Inscription officielle au Baccalauréat unique + timbre + photos`,
    );
    await page.getByTestId('accueil-semaine').click();
    const epreuve = page.getByTestId('semaine-jour-2027-01-20').getByTestId('semaine-element-CNV-BAC-301');
    await expect(epreuve).toContainText('Épreuve / convocation');
    await expect(epreuve).toContainText('Dépôt dossier candidature');
    await expect(page.getByTestId('semaine-vide')).toHaveCount(0);

    // The dashboard counts late sessions of every week: "Ma semaine" names those of earlier weeks and leads
    // to the earliest.
    await expect(page.getByTestId('semaine-retards')).toHaveCount(0);
    const anterieurs = page.getByTestId('semaine-retards-anterieurs');
    await expect(anterieurs).toContainText('1 séance en retard avant cette semaine');
    await anterieurs.getByRole('button', { name: 'La voir' }).click();
    await expect(page.getByTestId('semaine-libelle')).toHaveText('Semaine du 30 novembre au 6 décembre 2026');
    await expect(page.getByTestId('semaine-retards')).toContainText('1 séance en retard cette semaine');
    await expect(anterieurs).toHaveCount(0);
    await page.getByRole('button', { name: "Aujourd'hui" }).click();

    // A clicked desktop reminder: the host announces its day, and "Ma semaine" opens there.
    await page.getByTestId('nav-accueil').click();
    await page.evaluate(() =>
      window.dispatchEvent(new CustomEvent('dorven-ouvrir-semaine', { detail: '2027-02-03' })),
    );
    await expect(page.getByTestId('semaine-libelle')).toHaveText('Semaine du 1er au 7 février 2027');
    await expect(page.getByTestId('semaine-jour-2027-02-03')).toBeFocused();
    // The menu then opens on today's week; each later reminder brings its own week, even one naming the day
    // asked before, and even while "Ma semaine" is open on another week.
    await page.getByTestId('nav-accueil').click();
    await page.getByTestId('nav-semaine').click();
    await expect(page.getByTestId('semaine-libelle')).toHaveText('Semaine du 18 au 24 janvier 2027');
    for (const [jour, semaine] of [
      ['2027-02-03', 'Semaine du 1er au 7 février 2027'],
      ['2027-01-27', 'Semaine du 25 au 31 janvier 2027'],
    ] as const) {
      await page.evaluate(
        (detail) => window.dispatchEvent(new CustomEvent('dorven-ouvrir-semaine', { detail })),
        jour,
      );
      await expect(page.getByTestId('semaine-libelle')).toHaveText(semaine);
      await expect(page.getByTestId(`semaine-jour-${jour}`)).toBeFocused();
    }

    // "Objectif Bac" gives each subject's mark needed at the next test.
    await page.getByTestId('nav-objectif').click();
    const prochain = page.getByTestId('objectif-prochain-devoir');
    await expect(prochain).toContainText('Il te faut 17 au prochain devoir de Sciences Physiques et Chimie.');
    await expect(prochain).toContainText(`Il te faut 16,5 au prochain devoir de ${MATHS}.`);
    await expect(prochain).toContainText(
      'Objectif déjà atteint en SVT — Génétique, Immunologie et Géologie : garde ce niveau.',
    );

    // The subject suggestions of a session name each subject beside its code, which stays the value.
    await page.getByTestId('nav-module2').click();
    await page.getByRole('button', { name: 'Ajouter Séance de révision' }).click();
    await expect(page.locator('#suggestions-code_matiere option[value="MAT-BAC-002"]')).toHaveAttribute(
      'label',
      'Sciences Physiques et Chimie',
    );
  });

  test('sur téléphone, un jour par bloc, aujourd’hui en premier', async ({ page }) => {
    await page.setViewportSize({ width: 375, height: 800 });
    await page.clock.setFixedTime(new Date(2026, 11, 3, 10, 0, 0));
    await entrerDansApplication(page);
    await chargerExemples(page);
    await page.getByRole('button', { name: 'Menu principal' }).click();
    await page
      .getByRole('navigation', { name: 'Menu des modules' })
      .getByRole('button', { name: 'Ma semaine' })
      .click();
    const jours = page.getByTestId('ecran-semaine').locator('.dorven-semaine-jour');
    await expect(jours.first()).toHaveAttribute('data-testid', 'semaine-jour-2026-12-03');
    await expect(jours.nth(4)).toHaveAttribute('data-testid', 'semaine-jour-2026-11-30');
    const largeurs = await jours.evaluateAll((blocs) => blocs.map((b) => b.getBoundingClientRect().width));
    expect(new Set(largeurs).size).toBe(1);
    expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(375);
  });

  test('aux largeurs d’ordinateur, menu ouvert, aucun mot d’une matière ni aucune durée ne se coupe', async ({
    page,
  }) => {
    await page.clock.setFixedTime(new Date(2026, 11, 3, 10, 0, 0));
    await entrerDansApplication(page);
    await chargerExemples(page);
    await page.getByTestId('nav-semaine').click();
    const ecran = page.getByTestId('ecran-semaine');
    await expect(ecran.getByTestId('semaine-element-REV-BAC-101')).toBeVisible();
    for (const largeur of [1024, 1280, 1366, 1920]) {
      await page.setViewportSize({ width: largeur, height: 900 });
      // Each word of a subject's name, and each duration as a whole, lies on one line.
      const coupes = await ecran.evaluate((racine) => {
        const lignesDe = (texte: Text, debut: number, fin: number) => {
          const plage = document.createRange();
          plage.setStart(texte, debut);
          plage.setEnd(texte, fin);
          return new Set([...plage.getClientRects()].map((r) => Math.round(r.top))).size;
        };
        const fautes: string[] = [];
        for (const element of racine.querySelectorAll(
          '.dorven-semaine-ligne strong, .dorven-semaine-duree',
        )) {
          const texte = element.firstChild;
          if (!(texte instanceof Text)) continue;
          const entier = element.classList.contains('dorven-semaine-duree');
          const mots = entier
            ? [{ index: 0, mot: texte.data }]
            : [...texte.data.matchAll(/\S+/g)].map((m) => ({ index: m.index, mot: m[0] }));
          for (const { index, mot } of mots) {
            if (lignesDe(texte, index, index + mot.length) > 1) fautes.push(mot);
          }
        }
        return fautes;
      });
      expect(coupes, `${largeur} px`).toEqual([]);
    }
  });

  for (const theme of ['clair', 'sombre'] as const) {
    test(`thème ${theme} : aucun défaut d’accessibilité grave, semaine avec une séance en retard`, async ({
      page,
    }) => {
      test.setTimeout(90_000);
      await page.addInitScript((t) => localStorage.setItem('dorven-theme', t), theme);
      await page.clock.setFixedTime(new Date(2026, 11, 3, 10, 0, 0));
      await entrerDansApplication(page);
      await chargerExemples(page);
      await page.getByTestId('nav-semaine').click();
      await expect(page.getByTestId('semaine-retards')).toBeVisible();
      const resultat = await new AxeBuilder({ page }).include('main').analyze();
      const graves = resultat.violations
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      expect(graves).toEqual([]);
    });
  }
});
