import { describe, expect, it } from 'vitest';
import { moduleParId } from '../definition';
import {
  MESSAGE_AUCUNE_DONNEE,
  MESSAGE_ILLISIBLE,
  MESSAGE_IMPORT_REFUSE,
  importerCsv,
  messageProgression,
  type DependancesImport,
} from './import-csv';

const CONVOCATIONS = moduleParId('module4')!;
const PNG = Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 0x49, 0x48]);

function octets(contenu: string | Uint8Array): ArrayBuffer {
  const tableau = typeof contenu === 'string' ? new TextEncoder().encode(contenu) : contenu;
  return tableau.buffer.slice(tableau.byteOffset, tableau.byteOffset + tableau.byteLength) as ArrayBuffer;
}

/** An import over the given bytes whose writes are kept, answered by `reponses` (ok by default). */
function preparer(
  contenu: string | Uint8Array,
  options: { peutEcrire?: boolean; reponses?: (boolean | Error)[] } = {},
) {
  const ecrits: Record<string, unknown>[] = [];
  const progression: string[] = [];
  let lectures = 0;
  const dependances: DependancesImport = {
    module: CONVOCATIONS,
    peutEcrire: options.peutEcrire ?? true,
    lire: async () => {
      lectures += 1;
      return octets(contenu);
    },
    stocker: async (valeurs) => {
      const reponse = options.reponses?.shift() ?? true;
      if (reponse instanceof Error) throw reponse;
      if (reponse) ecrits.push(valeurs);
      return { ok: reponse };
    },
    maintenant: () => new Date(2026, 11, 4),
    progression: (message) => progression.push(message),
  };
  return { dependances, ecrits, progression, lectures: () => lectures };
}

function fichier(lignes: number): string {
  const corps = Array.from({ length: lignes }, (_, i) => `EPR-${i};Oral ${i}`);
  return ['code_convocation;intitule_obligation', ...corps].join('\r\n');
}

describe('importerCsv', () => {
  it('refuses a reader before the file is read, writing nothing', async () => {
    const essai = preparer(fichier(2), { peutEcrire: false });
    expect(await importerCsv(essai.dependances)).toEqual({
      ok: false,
      message: MESSAGE_IMPORT_REFUSE,
      importes: 0,
    });
    expect(essai.lectures()).toBe(0);
    expect(essai.ecrits).toEqual([]);
  });

  it.each([
    ['a PNG renamed .csv', PNG, MESSAGE_ILLISIBLE],
    [
      'Latin-1 text',
      Uint8Array.from([0x63, 0x6f, 0x64, 0x65, 0x3b, 0xe9, 0x0a, 0x61, 0x3b, 0x62]),
      MESSAGE_ILLISIBLE,
    ],
    ['a header naming no field', 'Nom;Prénom\nAwa;Diallo', MESSAGE_ILLISIBLE],
    ['a header alone', 'code_convocation;centre_examen\r\n', MESSAGE_AUCUNE_DONNEE],
    ['a lone BOM', '\uFEFF', MESSAGE_AUCUNE_DONNEE],
  ])('writes nothing from %s', async (_cas, contenu, message) => {
    const essai = preparer(contenu);
    expect(await importerCsv(essai.dependances)).toMatchObject({ ok: false, message, importes: 0 });
    expect(essai.ecrits).toEqual([]);
  });

  it('writes every row as a new record and counts only the writes that succeed', async () => {
    const essai = preparer(fichier(3), { reponses: [true, false, true] });
    expect(await importerCsv(essai.dependances)).toEqual({
      ok: true,
      message: '2 ligne(s) importée(s) depuis le fichier CSV.',
      importes: 2,
    });
    expect(essai.ecrits.map((v) => v['code_convocation'])).toEqual(['EPR-0', 'EPR-2']);
    expect(essai.ecrits.every((v) => !('id' in v))).toBe(true);
  });

  it('stops at a thrown error with the reading message, keeping the count of rows already written', async () => {
    const essai = preparer(fichier(4), { reponses: [true, new Error('base fermée')] });
    expect(await importerCsv(essai.dependances)).toEqual({
      ok: false,
      message: MESSAGE_ILLISIBLE,
      importes: 1,
    });
    expect(essai.ecrits).toHaveLength(1);
  });

  it('reports progress every hundred rows of a long file, never the final count', async () => {
    const essai = preparer(fichier(250));
    await importerCsv(essai.dependances);
    expect(essai.progression).toEqual([messageProgression(100, 250), messageProgression(200, 250)]);
  });

  it('reports no progress for a short file', async () => {
    const essai = preparer(fichier(100));
    await importerCsv(essai.dependances);
    expect(essai.progression).toEqual([]);
  });
});

it('the progress message groups thousands', () => {
  expect(messageProgression(1200, 10000)).toBe('Import : 1\u202f200 / 10\u202f000 lignes…');
});
