import { expect, test } from '@playwright/test';
import type { Locator, Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { ouvrirModule } from './outils-liste';

// The date field is tried in the revision plan's creation form: "Date révision" is required.

const INEXISTANTE = "La date 31/04/2027 n'existe pas dans le calendrier.";

function champ(page: Page): Locator {
  return page.getByRole('textbox', { name: /^Date révision/ });
}

function calendrier(page: Page): Locator {
  return page.getByRole('dialog', { name: 'Calendrier' });
}

async function ouvrirCalendrier(page: Page): Promise<void> {
  await page.getByRole('button', { name: /^Ouvrir le calendrier pour Date révision/ }).click();
  await expect(calendrier(page)).toBeVisible();
}

test.beforeEach(async ({ page }) => {
  await page.clock.setFixedTime(new Date(2026, 10, 20, 10, 0, 0));
  await entrerDansApplication(page);
  await ouvrirModule(page, 'module2');
  await page
    .getByRole('button', { name: /^Ajouter/ })
    .first()
    .click();
  // A new record starts on today's date; the cases below type into an empty field.
  await expect(champ(page)).toHaveValue('20/11/2026');
  await champ(page).fill('');
});

test('la saisie est mise en forme et vérifiée pendant la frappe puis en quittant le champ', async ({
  page,
}) => {
  const date = champ(page);
  await expect(date).toHaveAttribute('inputmode', 'numeric');
  await expect(date).toHaveAttribute('maxlength', '10');
  await expect(date).toHaveAttribute('placeholder', 'JJ/MM/AAAA');
  await expect(date).toHaveAttribute('autocomplete', 'off');

  await date.pressSequentially('32');
  await expect(page.getByText('Le jour doit être compris entre 01 et 31.')).toBeVisible();
  await expect(date).toHaveAttribute('aria-invalid', 'true');

  await date.fill('');
  await date.pressSequentially('0113');
  await expect(date).toHaveValue('01/13');
  await expect(page.getByText('Le mois doit être compris entre 01 et 12.')).toBeVisible();

  await date.fill('');
  await date.pressSequentially('310420');
  await expect(date).toHaveValue('31/04/20');
  await expect(page.getByRole('alert')).toHaveCount(0);
  await date.pressSequentially('27');
  await expect(date).toHaveValue('31/04/2027');
  await date.press('Tab');
  await expect(page.getByText(INEXISTANTE)).toBeVisible();

  await date.fill('');
  await date.press('Tab');
  await expect(page.getByText('La date est obligatoire (format JJ/MM/AAAA).')).toBeVisible();

  await date.fill('2026-11-20');
  await expect(date).toHaveValue('20/11/2026');
  await date.press('Tab');
  await expect(page.getByRole('alert')).toHaveCount(0);
  await expect(date).toHaveAttribute('aria-invalid', 'false');
});

test('le calendrier s’ouvre sur la date saisie et choisit un jour', async ({ page }) => {
  const date = champ(page);
  await date.pressSequentially('15032027');
  await ouvrirCalendrier(page);
  const cal = calendrier(page);
  await expect(cal.getByLabel('Mois')).toHaveValue('3');
  await expect(cal.getByLabel('Année')).toHaveValue('2027');
  await expect(cal.getByRole('button', { name: 'lundi 15 mars 2027' })).toHaveAttribute(
    'aria-pressed',
    'true',
  );
  // 1 March 2027 is a Monday: no empty cell before it.
  await expect(cal.locator('.dorven-cal-vide')).toHaveCount(0);

  await cal.getByRole('button', { name: '-10a' }).click();
  await expect(cal.getByLabel('Année')).toHaveValue('2017');
  await cal.getByLabel('Année').selectOption('2045');
  await cal.getByRole('button', { name: '+10a' }).click();
  await expect(cal.getByLabel('Année')).toHaveValue('2050');
  await cal.getByLabel('Année').selectOption('2026');
  await cal.getByLabel('Mois').selectOption({ label: 'Novembre' });
  // 1 November 2026 is a Sunday: six empty cells from Monday.
  await expect(cal.locator('.dorven-cal-vide')).toHaveCount(6);
  await cal.getByRole('button', { name: 'vendredi 27 novembre 2026' }).click();

  await expect(cal).toBeHidden();
  await expect(date).toHaveValue('27/11/2026');
  await expect(page.getByRole('alert')).toHaveCount(0);
});

test('au clavier, un seul jour reçoit Tab, les flèches et les pages s’y déplacent et Entrée choisit', async ({
  page,
}) => {
  const date = champ(page);
  await date.pressSequentially('31012027');
  await ouvrirCalendrier(page);
  const cal = calendrier(page);
  await expect(cal.getByRole('button', { name: 'dimanche 31 janvier 2027' })).toBeFocused();
  // From the grid, one Tab reaches the buttons under it.
  await page.keyboard.press('Tab');
  await expect(cal.getByRole('button', { name: "Aujourd'hui" })).toBeFocused();
  await page.keyboard.press('Shift+Tab');
  await expect(cal.getByRole('button', { name: 'dimanche 31 janvier 2027' })).toBeFocused();
  for (const [touche, jour, mois] of [
    ['ArrowRight', 'lundi 1er février 2027', '2'],
    ['ArrowUp', 'lundi 25 janvier 2027', '1'],
    ['End', 'dimanche 31 janvier 2027', '1'],
    ['PageDown', 'dimanche 28 février 2027', '2'],
    ['Home', 'lundi 22 février 2027', '2'],
    ['ArrowDown', 'lundi 1er mars 2027', '3'],
  ] as const) {
    await page.keyboard.press(touche);
    await expect(cal.getByRole('button', { name: jour })).toBeFocused();
    await expect(cal.getByLabel('Mois')).toHaveValue(mois);
  }
  await page.keyboard.press('Enter');
  await expect(cal).toBeHidden();
  await expect(date).toHaveValue('01/03/2027');
});

test('le calendrier se ferme par Échap, une pression à l’extérieur, le retour et Fermer', async ({
  page,
}) => {
  await page.evaluate(() => {
    const w = window as unknown as { echapVus: number };
    w.echapVus = 0;
    window.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') w.echapVus += 1;
    });
  });

  await ouvrirCalendrier(page);
  await page.keyboard.press('Escape');
  await expect(calendrier(page)).toBeHidden();
  expect(await page.evaluate(() => (window as unknown as { echapVus: number }).echapVus)).toBe(0);

  await ouvrirCalendrier(page);
  await page.getByRole('heading', { name: /^Enregistrer — / }).click();
  await expect(calendrier(page)).toBeHidden();

  await ouvrirCalendrier(page);
  await page.evaluate(() => window.dispatchEvent(new Event('dorven-back-cal')));
  await expect(calendrier(page)).toBeHidden();

  await ouvrirCalendrier(page);
  await calendrier(page).getByRole('button', { name: 'Fermer' }).click();
  await expect(calendrier(page)).toBeHidden();
});

test('« Aujourd’hui » et le sélecteur système remplissent le champ', async ({ page }) => {
  const date = champ(page);
  await date.pressSequentially('32');
  await ouvrirCalendrier(page);
  // Without a valid value the calendar opens on today's month.
  await expect(calendrier(page).getByLabel('Mois')).toHaveValue('11');
  await calendrier(page).getByRole('button', { name: "Aujourd'hui" }).click();
  await expect(date).toHaveValue('20/11/2026');
  await expect(page.getByRole('alert')).toHaveCount(0);

  await ouvrirCalendrier(page);
  await expect(calendrier(page).locator('input[type="date"]')).toHaveValue('2026-11-20');
  await calendrier(page).locator('input[type="date"]').fill('2028-02-29', { force: true });
  await expect(calendrier(page)).toBeHidden();
  await expect(date).toHaveValue('29/02/2028');
});

test('un double clic sélectionne le jour, le mois ou l’année', async ({ page }) => {
  const date = champ(page);
  await date.fill('20/11/2026');
  // Horizontal position of a character offset, measured with the input's own font.
  const positionDe = (index: number) =>
    date.evaluate((el: HTMLInputElement, i) => {
      const style = getComputedStyle(el);
      const contexte = document.createElement('canvas').getContext('2d');
      if (!contexte) return 14;
      contexte.font = `${style.fontSize} ${style.fontFamily}`;
      return parseFloat(style.paddingLeft) + contexte.measureText(el.value.slice(0, i)).width + 2;
    }, index);
  const selection = () => date.evaluate((el: HTMLInputElement) => [el.selectionStart, el.selectionEnd]);
  const milieu = ((await date.boundingBox())?.height ?? 40) / 2;

  for (const [index, attendu] of [
    [0, [0, 2]],
    [3, [3, 5]],
    [7, [6, 10]],
  ] as const) {
    const x = await positionDe(index);
    await date.dblclick({ position: { x, y: milieu } });
    expect(await selection()).toEqual(attendu);
  }
});
