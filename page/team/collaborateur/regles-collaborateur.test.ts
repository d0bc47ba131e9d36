import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../../platform/stockage-memoire';
import type { Enregistrement } from '../../engine/types';
import { libelleAppareil } from './appareil';
import {
  ajouterOperation,
  CLE_FILE_HORS_LIGNE,
  lireFile,
  poserOperation,
  superposerFile,
  type OperationFile,
} from './file-hors-ligne';
import { detecterModeCollaborateur, type EnvironnementPage } from './mode';

describe("le libellé d'appareil envoyé à l'appareil maître", () => {
  it.each([
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8) Chrome/126 Mobile', 'Téléphone / Tablette Android'],
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) Safari/604.1', 'iPhone / iPad'],
    ['Mozilla/5.0 (iPad; CPU OS 17_5 like Mac OS X)', 'iPhone / iPad'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/126', 'Ordinateur Windows'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) Safari/605', 'Ordinateur Mac'],
    ['Mozilla/5.0 (X11; Linux x86_64) Chrome/126', 'Navigateur collaborateur'],
    ['ANDROID WINDOWS', 'Téléphone / Tablette Android'],
  ])('%s → %s', (agent, libelle) => {
    expect(libelleAppareil(agent)).toBe(libelle);
  });
});

const fiche = (id: string, titre: string): Enregistrement => ({
  id,
  titre,
  op_uuid: `op-${id}`,
  version_enregistrement: 1,
  cree_le: '',
  modifie_le: '',
  est_formation: false,
});
const upsert = (op: string, record: Enregistrement, table = 'budget_bac'): OperationFile => ({
  op_uuid: op,
  type: 'upsert',
  table,
  record,
  cree_le: '2026-12-14T20:00:00.000Z',
});
const suppression = (op: string, id: string, table = 'budget_bac'): OperationFile => ({
  op_uuid: op,
  type: 'delete',
  table,
  id,
  cree_le: '2026-12-14T20:00:00.000Z',
});

describe('la file hors ligne posée sur les tables reçues', () => {
  const recues = { budget_bac: [fiche('a', 'A'), fiche('b', 'B')], revisions_bac: [fiche('r', 'R')] };

  it.each<[string, OperationFile[], Record<string, string[]>]>([
    ['sans opération, les tables reçues', [], { budget_bac: ['a:A', 'b:B'], revisions_bac: ['r:R'] }],
    [
      'une modification remplace la fiche en place',
      [upsert('1', fiche('b', 'B2'))],
      { budget_bac: ['a:A', 'b:B2'], revisions_bac: ['r:R'] },
    ],
    [
      'une création passe en tête',
      [upsert('1', fiche('c', 'C'))],
      { budget_bac: ['c:C', 'a:A', 'b:B'], revisions_bac: ['r:R'] },
    ],
    [
      'une suppression cache la fiche',
      [suppression('1', 'a')],
      { budget_bac: ['b:B'], revisions_bac: ['r:R'] },
    ],
    [
      "dans l'ordre : créée puis supprimée, il n'en reste rien",
      [upsert('1', fiche('c', 'C')), suppression('2', 'c')],
      { budget_bac: ['a:A', 'b:B'], revisions_bac: ['r:R'] },
    ],
    [
      'supprimée puis recréée, elle revient en tête',
      [suppression('1', 'b'), upsert('2', fiche('b', 'B3'))],
      { budget_bac: ['b:B3', 'a:A'], revisions_bac: ['r:R'] },
    ],
    [
      'deux créations : la dernière en tête, une reprise de la première la garde à sa place',
      [upsert('1', fiche('c', 'C')), upsert('2', fiche('d', 'D')), upsert('3', fiche('c', 'C2'))],
      { budget_bac: ['d:D', 'c:C2', 'a:A', 'b:B'], revisions_bac: ['r:R'] },
    ],
    [
      'une autre table reste intacte',
      [suppression('1', 'r', 'revisions_bac')],
      { budget_bac: ['a:A', 'b:B'], revisions_bac: [] },
    ],
  ])('%s', (_cas, file, attendu) => {
    const tables = superposerFile(recues, file, ['budget_bac', 'revisions_bac']);
    const vues = Object.fromEntries(
      Object.entries(tables).map(([t, lignes]) => [t, lignes.map((e) => `${e.id}:${String(e.titre)}`)]),
    );
    expect(vues).toEqual(attendu);
    expect(recues.budget_bac.map((e) => e.titre)).toEqual(['A', 'B']);
  });

  it('poser les opérations une à une donne les mêmes tables que la file posée en une fois', () => {
    const file = [
      upsert('1', fiche('c', 'C')),
      suppression('2', 'a'),
      upsert('3', fiche('b', 'B2')),
      upsert('4', fiche('a', 'A2')),
      upsert('5', fiche('c', 'C2')),
      suppression('6', 'r', 'revisions_bac'),
      suppression('7', 'c'),
      upsert('8', fiche('e', 'E')),
    ];
    const noms = ['budget_bac', 'revisions_bac'];
    let affichees = superposerFile(recues, [], noms) as Record<string, readonly Enregistrement[]>;
    for (const o of file) affichees = poserOperation(affichees, o);
    expect(affichees).toEqual(superposerFile(recues, file, noms));
  });

  it('une table absente de la réponse est vide, pas manquante', () => {
    expect(superposerFile({}, [upsert('1', fiche('c', 'C'))], ['budget_bac', 'annales_bac'])).toEqual({
      budget_bac: [fiche('c', 'C')],
      annales_bac: [],
    });
  });
});

describe('la file hors ligne stockée', () => {
  it('une opération de même op_uuid est remplacée et la nouvelle va en fin de file', () => {
    const file = [upsert('1', fiche('a', 'A1')), upsert('2', fiche('b', 'B')), suppression('3', 'c')];
    const apres = ajouterOperation(file, upsert('1', fiche('a', 'A2')));
    expect(apres.map((o) => o.op_uuid)).toEqual(['2', '3', '1']);
    expect(apres[2]?.record?.titre).toBe('A2');
  });

  it.each([
    ['absente', null, []],
    ['illisible', '[{"op_uuid"', []],
    ['pas une liste', '{"a":1}', []],
    [
      'avec des entrées impossibles à envoyer',
      JSON.stringify([
        { op_uuid: 'x', type: 'upsert', table: 't', record: {} },
        { op_uuid: 'y', type: 'delete', table: 't', id: 'i', cree_le: 'c', force: 'oui' },
        { type: 'delete', table: 't', id: 'j' },
      ]),
      ['y'],
    ],
  ])('une file %s se lit sans échec', (_cas, texte, ops) => {
    const stockage = stockageMemoire(texte === null ? {} : { [CLE_FILE_HORS_LIGNE]: texte });
    expect(lireFile(stockage).map((o) => o.op_uuid)).toEqual(ops);
  });
});

function environnement(
  adresse: string,
  options: { marquee?: boolean; hote?: boolean; info?: () => Promise<Response> } = {},
): EnvironnementPage & { appels: number } {
  const env = {
    adresse,
    marquee: options.marquee ?? false,
    hotePresent: options.hote ?? false,
    appels: 0,
    lireInfo() {
      env.appels += 1;
      return options.info ? options.info() : Promise.reject(new Error('réseau'));
    },
  };
  return env;
}

const json = (corps: unknown, statut = 200) =>
  new Response(JSON.stringify(corps), { status: statut, headers: { 'Content-Type': 'application/json' } });
const INFO = {
  mode_principal: true,
  app_nom: 'DORVEN',
  app_version: '1.0',
  structure_nom: 'Lycée',
  revision: 4,
};

describe('detecterModeCollaborateur', () => {
  it.each<
    [string, string, { marquee?: boolean; hote?: boolean; info?: () => Promise<Response> }, boolean, number]
  >([
    [
      "la fenêtre de l'hôte sans invitation, même marquée",
      'http://127.0.0.1:47820/',
      { hote: true, marquee: true },
      false,
      0,
    ],
    ['une page ni marquée ni invitée', 'http://lan.test/', {}, false, 0],
    [
      "l'hôte avec une invitation dans l'adresse",
      'app://x/?invite=123456',
      { hote: true, info: async () => json(INFO) },
      true,
      1,
    ],
    [
      'marquée, serveur en mode principal',
      'http://lan.test/',
      { marquee: true, info: async () => json(INFO) },
      true,
      1,
    ],
    ['marquée, serveur injoignable', 'http://lan.test/', { marquee: true }, false, 1],
    ['chemin de ralliement, serveur injoignable', 'http://lan.test/rejoindre-equipe', {}, true, 1],
    [
      'chemin de ralliement, réponse 500',
      'http://lan.test/rejoindre-equipe',
      { info: async () => json({}, 500) },
      true,
      1,
    ],
    [
      'invitée, réponse qui n’est pas du JSON',
      'http://lan.test/?invite=1',
      { info: async () => new Response('<html>', { headers: { 'Content-Type': 'text/html' } }) },
      false,
      1,
    ],
    [
      'marquée, JSON sans mode principal',
      'http://lan.test/',
      { marquee: true, info: async () => json({ ok: true }) },
      false,
      1,
    ],
  ])('%s', async (_cas, adresse, options, secondaire, appels) => {
    const env = environnement(adresse, options);
    const mode = await detecterModeCollaborateur(env);
    expect(mode.estSecondaire).toBe(secondaire);
    expect(env.appels).toBe(appels);
  });

  it("garde le code d'invitation et les informations du serveur", async () => {
    const mode = await detecterModeCollaborateur(
      environnement('http://lan.test/rejoindre-equipe?invite=%20042517%20', { info: async () => json(INFO) }),
    );
    expect(mode).toEqual({
      estSecondaire: true,
      inviteParam: '042517',
      info: { app_nom: 'DORVEN', app_version: '1.0', structure_nom: 'Lycée', revision: 4 },
    });
  });
});
