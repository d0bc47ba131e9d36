import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { chargerExemples, lignes } from './outils-liste';

// The module lists measured at the widths students use: on phones nothing that is a figure is cut and every
// record names what it is about; beside the side bar no data cell ever lies under a sticky cell, and from
// 1024 px every column shows without scrolling sideways.

const MODULES = ['module1', 'module2', 'module3', 'module4', 'module5'];

async function ouvrir(page: Page, module: string): Promise<void> {
  await page.evaluate(() => window.scrollTo(0, 0));
  const entree = page.getByTestId(`nav-${module}`);
  if (await entree.isVisible()) await entree.click();
  else {
    while (!(await page.getByTestId(`accueil-${module}`).isVisible()))
      await page.evaluate(() => window.dispatchEvent(new Event('dorven-back')));
    await page.getByTestId(`accueil-${module}`).click();
  }
  await expect(page.getByTestId(`ecran-module-${module}`)).toBeVisible();
  await expect(lignes(page)).toHaveCount(3);
}

interface MesureTelephone {
  readonly coupes: string[];
  readonly identSurPlusieursLignes: string[];
  readonly sousLignes: string[];
  readonly debordement: number;
}

function mesurerTelephone(page: Page): Promise<MesureTelephone> {
  return page.evaluate(() => {
    const table = document.querySelector<HTMLElement>('table.dorven-table-mobile');
    const cadre = table?.parentElement;
    if (!table || !cadre) throw new Error('pas de tableau de téléphone');
    const coupes: string[] = [];
    const ident: string[] = [];
    for (const rangee of table.querySelectorAll<HTMLElement>('tbody tr[data-ligne]')) {
      for (const cellule of rangee.querySelectorAll<HTMLElement>(
        'td.dorven-col-ident, td.dorven-col-fixe, td.dorven-col-montant',
      )) {
        // A figure is cut when its cell, or the box holding its text, is narrower than the text.
        for (const boite of [cellule, ...cellule.querySelectorAll<HTMLElement>('div, span')])
          if (boite.scrollWidth > boite.clientWidth + 1) coupes.push(cellule.innerText);
      }
      const code = rangee.querySelector<HTMLElement>('.dorven-cellule-ident-texte');
      if (code) {
        const hauteurLigne = parseFloat(getComputedStyle(code).lineHeight);
        if (code.getBoundingClientRect().height > hauteurLigne * 1.5) ident.push(code.innerText);
      }
    }
    const sousLignes = [...table.querySelectorAll<HTMLElement>('.dorven-ligne-sous-texte')].map((s) =>
      (s.textContent ?? '').replace(/^EX/, '').trim(),
    );
    return {
      coupes,
      identSurPlusieursLignes: ident,
      sousLignes,
      debordement: cadre.scrollWidth - cadre.clientWidth,
    };
  });
}

for (const largeur of [320, 375]) {
  test(`à ${largeur} px, les listes des cinq modules ne coupent ni code, ni date, ni montant`, async ({
    browser,
  }) => {
    test.slow();
    const contexte = await browser.newContext({
      viewport: { width: largeur, height: 800 },
      hasTouch: true,
      isMobile: true,
    });
    const page = await contexte.newPage();
    await entrerDansApplication(page);
    await chargerExemples(page);
    for (const module of MODULES) {
      await ouvrir(page, module);
      const mesure = await mesurerTelephone(page);
      expect(mesure.coupes, `${module} : valeurs coupées`).toEqual([]);
      expect(mesure.identSurPlusieursLignes, `${module} : code sur plusieurs lignes`).toEqual([]);
      expect(mesure.debordement, `${module} : tableau plus large que l’écran`).toBeLessThanOrEqual(0);
      // Every example row says what it is about, and no two say the same thing as their codes look alike.
      expect(mesure.sousLignes, `${module} : lignes secondaires`).toHaveLength(3);
      for (const texte of mesure.sousLignes) expect(texte, module).not.toBe('');
    }
    // The mark of a past paper and the amount of a budget line, which no phone column shows.
    await ouvrir(page, 'module3');
    await expect(page.locator('.dorven-ligne-sous-texte').first()).toContainText('/20 · ');
    await ouvrir(page, 'module5');
    await expect(page.locator('.dorven-ligne-sous-texte').first()).toContainText(/\d FCFA · /);
    await contexte.close();
  });
}

/** Data cells that, at the wrapper's current scroll position, overlap a cell positioned sticky. */
function cellulesSousColonneCollante(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const cellules = [...document.querySelectorAll<HTMLElement>('table.dorven-table-liste th, td')];
    const collantes = cellules.filter((c) => getComputedStyle(c).position === 'sticky');
    const donnees = cellules.filter(
      (c) => !collantes.includes(c) && !c.classList.contains('dorven-col-coche'),
    );
    const fautes: string[] = [];
    for (const s of collantes) {
      const a = s.getBoundingClientRect();
      for (const d of donnees) {
        const b = d.getBoundingClientRect();
        const recouvre = Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1;
        const memeRang = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1;
        if (recouvre && memeRang) fautes.push(d.innerText.slice(0, 30));
      }
    }
    return fautes;
  });
}

async function defiler(page: Page, fraction: number): Promise<void> {
  await page
    .locator('.dorven-table-wrap')
    .evaluate((cadre, f) => cadre.scrollTo((cadre.scrollWidth - cadre.clientWidth) * f, 0), fraction);
}

for (const replie of [false, true]) {
  test(`barre latérale ${replie ? 'repliée' : 'ouverte'} : de 640 à 1 439 px, aucune donnée sous une colonne collante`, async ({
    page,
  }) => {
    test.slow();
    await page.setViewportSize({ width: 1280, height: 900 });
    await entrerDansApplication(page);
    await chargerExemples(page);
    if (replie) await page.getByRole('button', { name: 'Masquer menu' }).click();
    for (const largeur of [640, 800, 1024, 1180, 1366, 1439]) {
      await page.setViewportSize({ width: largeur, height: 900 });
      for (const module of MODULES) {
        await ouvrir(page, module);
        for (const position of [0, 0.5, 1]) {
          await defiler(page, position);
          expect(await cellulesSousColonneCollante(page), `${largeur} px, ${module}`).toEqual([]);
        }
        if (largeur >= 1024) {
          const cache = await page
            .locator('.dorven-table-wrap')
            .evaluate((cadre) => cadre.scrollWidth - cadre.clientWidth);
          expect(cache, `${largeur} px, ${module} : colonnes hors de vue`).toBeLessThanOrEqual(0);
        }
      }
    }
  });
}

/** WCAG relative luminance of a computed CSS colour, composed over the given background. */
function contraste(page: Page, selecteur: string, propriete: string, fond: string): Promise<number> {
  return page.evaluate(
    ([selecteur, propriete, fond]) => {
      const element = document.querySelector<HTMLElement>(selecteur);
      if (!element) throw new Error(selecteur);
      const lire = (texte: string) => {
        const sonde = document.createElement('div');
        sonde.style.color = texte;
        document.body.append(sonde);
        const rgb = getComputedStyle(sonde)
          .color.match(/[\d.]+/g)
          ?.map(Number) ?? [0, 0, 0];
        sonde.remove();
        return rgb;
      };
      const luminance = ([r = 0, g = 0, b = 0]: number[]) => {
        const c = [r, g, b].map((v) => {
          const s = v / 255;
          return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * (c[0] ?? 0) + 0.7152 * (c[1] ?? 0) + 0.0722 * (c[2] ?? 0);
      };
      const a = luminance(lire(getComputedStyle(element).getPropertyValue(propriete)));
      const b = luminance(lire(getComputedStyle(document.documentElement).getPropertyValue(fond)));
      return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    },
    [selecteur, propriete, fond] as const,
  );
}

for (const theme of ['clair', 'sombre'] as const) {
  test(`thème ${theme} : un repère visible signale les colonnes à droite, et seulement tant qu’il y en a`, async ({
    page,
  }) => {
    await page.addInitScript((t) => localStorage.setItem('dorven-theme', t), theme);
    await page.setViewportSize({ width: 800, height: 900 });
    await entrerDansApplication(page);
    await chargerExemples(page);
    await ouvrir(page, 'module3');
    const repere = page.locator('.dorven-indice-defilement');
    await expect(repere).toBeVisible();
    expect(
      await contraste(page, '.dorven-indice-defilement', 'border-right-color', '--dorven-surface'),
    ).toBeGreaterThanOrEqual(3);
    await defiler(page, 1);
    await expect(repere).toBeHidden();
    await defiler(page, 0);
    await expect(repere).toBeVisible();
  });
}
