import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { attendrePresent, cliquerDans } from './actions-page';
import { ApplicationBureau } from './application-bureau';
import { creerProprietaire } from './proprietaire';
import { matiereProgramme } from '../commun/fiche-programme';
import { ECRIRE_LIGNES } from './scripts-page';
import { attendre, type SessionWebDriver } from './webdriver';

// The list's French text order in the real window, whose collator is WebKitGTK's with the system's ICU: the
// page derives its sort keys from the engine's own collator, so the order must agree with it here too.

const MATIERES = [
  'Œuvres 12',
  'oeuvres 2',
  'OEUVRES 3',
  'éthique 7',
  'Ethique 10',
  'Économie 993',
  'économie 99',
  'Mathématiques',
  'mathématiques',
  'Maths',
  'l’école',
  "l'école",
  'lecole',
  'Jean-Pierre',
  'Jean Pierre',
  'JeanPierre',
  'Straße',
  'strasse',
  'mañana',
  'manana',
  'ça',
  'Ca',
  'côte',
  'cote',
  'côté',
  'coté',
  '« test »',
  'test',
  'N° 3',
  'n°3',
  'x\u00a0y',
  'x y',
  'xy',
  'æther',
  'aether',
  '1er trimestre',
  '10e leçon',
  '2e leçon',
  'Sciences économiques et sociales',
  'Sciences Physiques',
];

// Clicks the header of the column whose label starts with the given text.
const CLIQUER_ENTETE = `
  const [libelle] = arguments;
  const bouton = [...document.querySelectorAll('table.dorven-table-liste th button')]
    .find((b) => b.textContent.trim().startsWith(libelle));
  if (!bouton) return false;
  bouton.click();
  return true;`;

// The shown column's texts in list order, and the pairs of neighbours the window's own collator puts the other
// way round.
const LIRE_COLONNE = `
  const [libelle, sens] = arguments;
  const table = document.querySelector('table.dorven-table-liste');
  const entetes = [...table.querySelectorAll('thead th')];
  const colonne = entetes.findIndex((th) => th.textContent.trim().startsWith(libelle));
  const textes = [...table.querySelectorAll('tbody tr[data-ligne]')].map((tr) => tr.children[colonne].textContent.trim());
  const collation = new Intl.Collator('fr');
  const inversions = [];
  for (let k = 1; k < textes.length; k += 1)
    if (sens * collation.compare(textes[k - 1], textes[k]) > 0) inversions.push(textes[k - 1] + ' / ' + textes[k]);
  return { textes, inversions };`;

describe("l'ordre des textes dans la fenêtre de l'application de bureau", () => {
  let application: ApplicationBureau;
  let session: SessionWebDriver;

  beforeAll(async () => {
    application = await ApplicationBureau.demarrer();
    session = await application.lancer();
    await creerProprietaire(session);
    const lignes = MATIERES.map((nom, i) => matiereProgramme(i, { matiere_serie: nom }));
    expect(await session.executerAsync<boolean>(ECRIRE_LIGNES, 'matieres_programme', lignes)).toBe(true);
    await cliquerDans(session, '[data-testid="accueil-module1"]');
    await attendrePresent(session, '[data-testid="ecran-module-module1"]');
    await attendre(() =>
      session.executer<boolean>(
        `return document.querySelectorAll('table.dorven-table-liste tbody tr[data-ligne]').length === ${MATIERES.length};`,
      ),
    );
  }, 120_000);

  afterAll(async () => {
    await session?.fermer().catch(() => undefined);
    await application?.arreter();
  });

  it('trie les noms de matières comme le collateur français du moteur, dans les deux sens', async () => {
    const libelle = 'Matière Terminale';
    await attendre(() => session.executer<boolean>(CLIQUER_ENTETE, libelle));
    const montant = await attendre(async () => {
      const lu = await session.executer<{ textes: string[]; inversions: string[] }>(LIRE_COLONNE, libelle, 1);
      return lu.textes[0] !== undefined && lu.textes.length === MATIERES.length ? lu : null;
    });
    if (montant === null) throw new Error('liste non triée');
    expect([...montant.textes].sort()).toEqual([...MATIERES].sort());
    expect(montant.inversions).toEqual([]);

    await attendre(() => session.executer<boolean>(CLIQUER_ENTETE, libelle));
    const descendant = await attendre(async () => {
      const lu = await session.executer<{ textes: string[]; inversions: string[] }>(
        LIRE_COLONNE,
        libelle,
        -1,
      );
      return lu.textes[0] !== montant.textes[0] ? lu : null;
    });
    if (descendant === null) throw new Error('liste non retournée');
    expect(descendant.inversions).toEqual([]);
  }, 120_000);
});
