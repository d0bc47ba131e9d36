import 'fake-indexeddb/auto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MODULES } from '../definition';
import { base, fermerBase } from '../engine/base/base-dorven';
import { ouvrirBaseDeTest } from '../engine/base/base-de-test';
import { ecrireEnregistrement } from '../engine/base/enregistrements';
import { genererExemples } from '../engine/base/exemples';
import { lireJournal } from '../engine/base/journal';
import { telechargerBase64 } from '../platform/navigateur';
import { chiffrerSauvegarde, serialiserFichierSauvegarde } from './sauvegarde-chiffrement';
import { exporterSauvegarde, restaurerSauvegarde } from './sauvegarde';

vi.mock('../platform/navigateur', () => ({ telechargerBase64: vi.fn(), ouvrirNouvelOnglet: vi.fn() }));

const PHRASE = 'phrase très secrète';
const RAPIDE = { iterations: 1000 };
const ECHEC = 'Phrase secrète incorrecte ou fichier de sauvegarde invalide.';
const structure = { nomOrganisme: 'Lycée Awa', paysCode: 'SN', devise: 'FCFA' };

beforeEach(async () => {
  fermerBase();
  await ouvrirBaseDeTest();
});
afterEach(() => vi.mocked(telechargerBase64).mockReset());

async function contenu() {
  const tables: Record<string, unknown[]> = {};
  for (const m of MODULES) tables[m.table] = await base().tableModule(m.table).orderBy('id').toArray();
  return { tables, structure: (await base().parametres.get('structure'))?.valeur };
}

/** Exports through the browser path and returns the saved file's text. */
async function exporter(): Promise<string> {
  const resultat = await exporterSauvegarde(PHRASE, structure, RAPIDE);
  expect(resultat).toEqual({
    ok: true,
    message:
      'Sauvegarde chiffrée AES-256-GCM créée. Fichier « bac-sauvegarde-1795248930123.dorven.json » téléchargé.',
    fermerDialogue: true,
  });
  const [nom, base64] = vi.mocked(telechargerBase64).mock.calls[0] as [string, string, string];
  expect(nom).toBe('bac-sauvegarde-1795248930123.dorven.json');
  return Buffer.from(base64, 'base64').toString('utf8');
}

describe('encrypted backup', () => {
  it('restores records and structure on another computer', async () => {
    await genererExemples('awa');
    await ecrireEnregistrement('budget_bac', { id: 'r1', poste_bac: 'Annales' }, 'awa', true);
    const avant = await contenu();
    const fichier = await exporter();

    await ouvrirBaseDeTest();
    await ecrireEnregistrement('matieres_programme', { id: 'apres' }, 'bob');
    const resultat = await restaurerSauvegarde(fichier, PHRASE, 'bob');
    expect(resultat).toMatchObject({ ok: true, message: 'Sauvegarde restaurée : 5 module(s), 16 fiche(s).' });
    expect(await contenu()).toEqual({ ...avant, structure });
    expect((await lireJournal()).at(-1)).toMatchObject({
      utilisateur: 'bob',
      action: 'RESTAURATION_SAUVEGARDE',
      details: 'tables=5;lignes=16',
    });
  });

  it.each([
    ['a wrong pass phrase', (texte: string) => ({ texte, phrase: 'phrase tres secrete' })],
    [
      'one altered byte',
      (texte: string) => {
        const fichier = JSON.parse(texte);
        fichier.donnees[3] ^= 1;
        return { texte: JSON.stringify(fichier), phrase: PHRASE };
      },
    ],
    ['a file that is not JSON', () => ({ texte: 'pas du json', phrase: PHRASE })],
  ])('refuses %s and changes nothing', async (_cas, alterer) => {
    await genererExemples('awa');
    const fichier = await exporter();
    await ecrireEnregistrement('budget_bac', { id: 'apres' }, 'awa');
    const avant = await contenu();
    const entrees = (await lireJournal()).length;
    const { texte, phrase } = alterer(fichier);
    expect(await restaurerSauvegarde(texte, phrase, 'awa')).toEqual({ ok: false, message: ECHEC });
    expect(await contenu()).toEqual(avant);
    expect(await lireJournal()).toHaveLength(entrees);
  });

  it('replaces only the modules present in the payload, an empty list included', async () => {
    await genererExemples('awa');
    const avant = await contenu();
    const payload = { budget_bac: [{ id: 'b1', op_uuid: 'o', est_exemple: true }], planning_revisions: [] };
    const texte = serialiserFichierSauvegarde(await chiffrerSauvegarde(payload, PHRASE, undefined, 1000));
    expect(await restaurerSauvegarde(texte, PHRASE, null)).toMatchObject({
      ok: true,
      message: 'Sauvegarde restaurée : 2 module(s), 1 fiche(s).',
      structure: undefined,
    });
    const apres = await contenu();
    expect(apres.tables).toEqual({ ...avant.tables, ...payload });
    expect((await lireJournal()).at(-1)?.utilisateur).toBe('proprietaire');
  });

  it('keeps the dialog open when the pass phrase is too short', async () => {
    expect(await exporterSauvegarde('court', structure)).toEqual({
      ok: false,
      message: 'La phrase secrète doit contenir au moins 6 caractères.',
      fermerDialogue: false,
    });
    expect(telechargerBase64).not.toHaveBeenCalled();
  });
});
