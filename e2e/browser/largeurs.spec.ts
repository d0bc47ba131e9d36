import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { retour } from './outils-coquille';
import { chargerExemples, lignes, ouvrirModule } from './outils-liste';
import { listesCoupees } from './outils-mesures';

// Every module's list and edit form, filled with the example records, at the widths students use: nothing
// may clip its own content (a drop-down's options and a label's asterisk included), and from 1280 px nothing
// may hide under the sticky actions column.

const LARGEURS = [320, 375, 768, 800, 1024, 1280, 1440, 1920];
const MODULES = ['module1', 'module2', 'module3', 'module4', 'module5'];

interface Coupure {
  readonly ou: string;
  readonly texte: string;
}

/** Cells whose content is wider than they are; on phones only the identifying column must show whole. */
function cellulesCoupees(page: Page, telephone: boolean): Promise<Coupure[]> {
  return page.evaluate((telephone) => {
    const selecteur = telephone
      ? 'table.dorven-table-mobile tbody td:nth-child(2) .dorven-cellule-ident-texte'
      : 'table.dorven-table-liste th, table.dorven-table-liste td';
    return [...document.querySelectorAll<HTMLElement>(selecteur)]
      .filter((e) => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
      .map((e) => ({ ou: e.tagName, texte: e.textContent ?? '' }));
  }, telephone);
}

/**
 * Form fields whose value (or label) does not fit their slot. Codes, dates, numbers and amounts must show
 * whole; a free text longer than a line scrolls inside its box, as any text box does.
 */
function champsCoupes(page: Page): Promise<Coupure[]> {
  return page.evaluate(() =>
    [
      ...document.querySelectorAll<HTMLElement>(
        'form.dorven-formulaire input, form.dorven-formulaire .dorven-label',
      ),
    ]
      .filter((e) => !(e instanceof HTMLInputElement && (e.type === 'checkbox' || e.value.length > 24)))
      .filter((e) => e.scrollWidth > e.clientWidth + 1)
      .map((e) => ({
        ou: e.tagName,
        texte: e instanceof HTMLInputElement ? e.value : (e.textContent ?? ''),
      })),
  );
}

/** Required labels whose asterisk fell to a line of its own, away from the label's last word. */
function asterisquesSeuls(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('form.dorven-formulaire .dorven-label-texte')].flatMap(
      (libelle) => {
        const texte = libelle.firstChild;
        const contenu = texte?.textContent ?? '';
        if (!texte || !contenu.endsWith('*') || contenu.length < 3) return [];
        // The asterisk and the letter before its no-break space must share a line.
        const boite = (debut: number) => {
          const plage = document.createRange();
          plage.setStart(texte, debut);
          plage.setEnd(texte, debut + 1);
          return plage.getBoundingClientRect();
        };
        const [lettre, etoile] = [boite(contenu.length - 3), boite(contenu.length - 1)];
        return Math.abs(lettre.top - etoile.top) > 2 ? [contenu] : [];
      },
    ),
  );
}

/** Labels wrapped over more than one line, which push their control below the others of the row. */
function libellesSurPlusieursLignes(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('form.dorven-formulaire .dorven-label-texte')]
      .filter((l) => l.getBoundingClientRect().height > parseFloat(getComputedStyle(l).lineHeight) * 1.5)
      .map((l) => l.textContent ?? ''),
  );
}

/** How many pixels of the wide table lie beyond its frame (columns under the sticky actions). */
function debordementTable(page: Page): Promise<number> {
  return page
    .locator('.dorven-table-wrap')
    .first()
    .evaluate((cadre) => cadre.scrollWidth - cadre.clientWidth);
}

async function ouvrirEditionPremiereLigne(page: Page, telephone: boolean): Promise<void> {
  if (telephone) {
    await lignes(page)
      .first()
      .getByRole('button', { name: /^Actions pour / })
      .click();
    await page.getByRole('button', { name: "Modifier l'enregistrement" }).click();
  } else {
    await lignes(page).first().getByRole('button', { name: 'Modifier' }).click();
  }
  await expect(page.locator('form.dorven-formulaire')).toBeVisible();
}

for (const largeur of LARGEURS) {
  test(`à ${largeur} px, listes et formulaires montrent leurs valeurs entières`, async ({ page }) => {
    test.slow();
    const telephone = largeur < 640;
    await page.setViewportSize({ width: largeur, height: 900 });
    await entrerDansApplication(page);
    await chargerExemples(page);
    for (const module of MODULES) {
      await ouvrirModule(page, module);
      await expect(lignes(page)).toHaveCount(3);
      expect(await cellulesCoupees(page, telephone), `${module} : cellules coupées`).toEqual([]);
      if (largeur >= 1280) expect(await debordementTable(page), `${module} : colonnes masquées`).toBe(0);

      await ouvrirEditionPremiereLigne(page, telephone);
      expect(await champsCoupes(page), `${module} : champs coupés`).toEqual([]);
      // Every option of a drop-down reads whole, not only the chosen one.
      expect(await listesCoupees(page, 'form.dorven-formulaire'), `${module} : listes coupées`).toEqual([]);
      expect(await asterisquesSeuls(page), `${module} : astérisques`).toEqual([]);
      if (largeur >= 768)
        expect(await libellesSurPlusieursLignes(page), `${module} : libellés repliés`).toEqual([]);
      await retour(page);
      await expect(page.locator('form.dorven-formulaire')).toHaveCount(0);
      await retour(page);
      await expect(page.getByTestId(`accueil-${module}`)).toBeVisible();
    }
  });
}
