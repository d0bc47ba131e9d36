// Steps shared by the list view tests: example rows, opening a module from the dashboard, reading the table.
import { expect, type Locator, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { ajouterCompte } from './outils-securite';

export async function chargerExemples(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Charger des exemples (5 modules)' }).click();
  await expect(page.getByTestId('kpi-total')).toHaveText('15');
}

export async function ouvrirModule(page: Page, id: string): Promise<void> {
  await page.getByTestId(`accueil-${id}`).click();
  await expect(page.getByTestId(`ecran-module-${id}`)).toBeVisible();
}

export function lignes(page: Page): Locator {
  return page.locator('table.dorven-table tbody tr[data-ligne]');
}

/** The text of one data column (1 = first data column) of every rendered row, badges and row actions left out. */
export async function colonne(page: Page, position: number): Promise<string[]> {
  const textes = await lignes(page).evaluateAll(
    (rangees, position) =>
      rangees.map((rangee) => {
        const cellules = [...rangee.children].filter(
          (c) => !c.classList.contains('dorven-col-coche') && !c.classList.contains('dorven-col-actions'),
        );
        const copie = cellules[position - 1]?.cloneNode(true) as HTMLElement | undefined;
        copie?.querySelectorAll('.dorven-badge-exemple, .dorven-badge-petit').forEach((b) => b.remove());
        return (copie?.textContent ?? '').trim();
      }),
    position,
  );
  return textes;
}

export function compteur(page: Page): Locator {
  return page.getByTestId('liste-compteur');
}

export function recherche(page: Page, nom: string): Locator {
  return page.getByRole('searchbox', { name: `Rechercher dans ${nom}` });
}

/** Adds the reader account "binta", locks, and comes back in as that reader. */
export async function entrerEnLecteur(page: Page): Promise<void> {
  await ajouterCompte(page, {
    identifiant: 'Binta',
    nomComplet: 'Binta Diallo',
    role: 'lecteur',
    pin: '654321',
  });
  await page.getByTestId('bouton-verrouiller').click();
  await entrerDansApplication(page, { identifiant: 'binta', pin: '654321' });
}
