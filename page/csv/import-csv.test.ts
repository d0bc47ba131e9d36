import { describe, expect, it } from 'vitest';
import { moduleParId } from '../definition';
import type { FicheImport } from './analyse-import';
import { executerImport, preparerImport, TAILLE_LOT, type DependancesExecution } from './import-csv';
import { messageBilan } from './messages-csv';

const CONVOCATIONS = moduleParId('module4')!;

function octets(contenu: string | readonly number[]): ArrayBuffer {
  const tableau = typeof contenu === 'string' ? new TextEncoder().encode(contenu) : Uint8Array.from(contenu);
  return tableau.buffer.slice(tableau.byteOffset, tableau.byteOffset + tableau.byteLength) as ArrayBuffer;
}

function fichier(lignes: number): string {
  const corps = Array.from({ length: lignes }, (_, i) => `EPR-${i};Oral ${i}`);
  return ['code_convocation;intitule_obligation', ...corps].join('\r\n');
}

async function apercu(contenu: string | readonly number[], existants: Record<string, unknown>[] = []) {
  const resultat = await preparerImport({
    module: CONVOCATIONS,
    peutEcrire: true,
    lire: async () => octets(contenu),
    existants,
    maintenant: () => new Date(2026, 11, 4),
  });
  if (!resultat.ok) throw new Error(resultat.message);
  return resultat.analyse;
}

/** Batch writes kept, each record answered by `reponses` in turn (ok by default). */
function ecrivain(reponses: (boolean | Error)[] = []) {
  const lots: FicheImport[][] = [];
  const progression: string[] = [];
  const dependances: DependancesExecution = {
    module: CONVOCATIONS,
    ecrireLot: async (fiches) => {
      lots.push([...fiches]);
      return fiches.map(() => {
        const reponse = reponses.shift() ?? true;
        if (reponse instanceof Error) throw reponse;
        return { ok: reponse };
      });
    },
    progression: (message) => progression.push(message),
  };
  return { dependances, lots, progression };
}

describe('preparerImport', () => {
  it('refuses a reader before the file is read', async () => {
    let lectures = 0;
    const resultat = await preparerImport({
      module: CONVOCATIONS,
      peutEcrire: false,
      lire: async () => {
        lectures += 1;
        return octets(fichier(2));
      },
      existants: [],
      maintenant: () => new Date(),
    });
    expect(resultat).toEqual({ ok: false, message: 'Rôle Lecteur : import CSV refusé.' });
    expect(lectures).toBe(0);
  });

  it('gives the reading message when the file cannot be read at all', async () => {
    const resultat = await preparerImport({
      module: CONVOCATIONS,
      peutEcrire: true,
      lire: () => Promise.reject(new Error('fichier disparu')),
      existants: [],
      maintenant: () => new Date(),
    });
    expect(resultat).toEqual({
      ok: false,
      message: "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.",
    });
  });
});

describe('executerImport', () => {
  it('writes every row as a new record in batches, counting only the writes that succeed', async () => {
    const essai = ecrivain([true, false, true]);
    expect(await executerImport(essai.dependances, await apercu(fichier(3)), 'ignorer')).toEqual({
      ok: true,
      message: '2 ligne(s) importée(s) depuis le fichier CSV. 1 ligne(s) refusée(s).',
      importes: 2,
    });
    expect(essai.lots).toHaveLength(1);
    expect(essai.lots[0]?.map((f) => f.valeurs['code_convocation'])).toEqual(['EPR-0', 'EPR-1', 'EPR-2']);
  });

  it('cuts a long file into batches in file order and reports progress between them', async () => {
    const essai = ecrivain();
    const total = TAILLE_LOT * 2 + 7;
    const resultat = await executerImport(essai.dependances, await apercu(fichier(total)), 'ignorer');
    expect(resultat.importes).toBe(total);
    expect(essai.lots.map((l) => l.length)).toEqual([TAILLE_LOT, TAILLE_LOT, 7]);
    expect(essai.lots.flat().map((f) => f.valeurs['code_convocation'])).toEqual(
      Array.from({ length: total }, (_, i) => `EPR-${i}`),
    );
    expect(essai.progression).toEqual([
      'Import : 500 / 1\u202f007 lignes…',
      'Import : 1\u202f000 / 1\u202f007 lignes…',
    ]);
  });

  it('stops at a failed batch with the reading message, keeping the count of rows already written', async () => {
    const essai = ecrivain([...Array<boolean>(TAILLE_LOT).fill(true), new Error('base fermée')]);
    expect(await executerImport(essai.dependances, await apercu(fichier(TAILLE_LOT + 3)), 'ignorer')).toEqual(
      {
        ok: false,
        message: "Impossible de lire ce fichier CSV. Vérifiez l'encodage UTF-8 et les colonnes.",
        importes: TAILLE_LOT,
      },
    );
  });

  it('says the file was read as Windows-1252 and lists what it could not read', async () => {
    // "code_convocation;date_epreuve;intitule_obligation" then "É1;31/02/2027;Oral" in Windows-1252.
    const entete = [...new TextEncoder().encode('code_convocation;date_epreuve;intitule_obligation\r\n')];
    const analyse = await apercu([...entete, 0xc9, 0x31, ...new TextEncoder().encode(';31/02/2027;Oral')]);
    const essai = ecrivain();
    expect((await executerImport(essai.dependances, analyse, 'ignorer')).message).toBe(
      '1 ligne(s) importée(s) depuis le fichier CSV. Fichier lu en Windows-1252 (il n’était pas en UTF-8). ' +
        '1 valeur(s) illisible(s) : ligne 2, « date_epreuve » : « 31/02/2027 » (date inexistante ou hors format JJ/MM/AAAA).',
    );
    expect(essai.lots[0]?.[0]?.valeurs).toMatchObject({ code_convocation: 'É1', date_epreuve: '31/02/2027' });
  });

  it('skips the rows whose reference exists and says so', async () => {
    const essai = ecrivain();
    const analyse = await apercu(fichier(3), [{ id: 'x', code_convocation: 'EPR-1' }]);
    expect((await executerImport(essai.dependances, analyse, 'ignorer')).message).toBe(
      '2 ligne(s) importée(s) depuis le fichier CSV. 1 ligne(s) ignorée(s) : référence déjà présente.',
    );
  });
});

describe('messageBilan', () => {
  const bilan = {
    ecrites: 0,
    creees: 0,
    misesAJour: 0,
    ignorees: 0,
    inchangees: 0,
    refusees: 0,
    encodage: 'utf-8',
  } as const;

  it('shows ten unreadable values and counts the rest', () => {
    const signalees = Array.from({ length: 13 }, (_, i) => ({
      ligne: i + 2,
      colonne: 'Frais prévus',
      texte: `x${i}`,
      raison: 'nombre' as const,
    }));
    const message = messageBilan({ ...bilan, ecrites: 13, signalees });
    expect(
      message.startsWith('13 ligne(s) importée(s) depuis le fichier CSV. 13 valeur(s) illisible(s) : '),
    ).toBe(true);
    expect(message).toContain(
      'ligne 11, « Frais prévus » : « x9 » (nombre illisible, 0 enregistré) ; et 3 autre(s).',
    );
    expect(message).not.toContain('x10');
  });

  it('tells updated and unchanged rows apart', () => {
    expect(messageBilan({ ...bilan, ecrites: 2, misesAJour: 2, inchangees: 5, signalees: [] })).toBe(
      '2 ligne(s) importée(s) depuis le fichier CSV. 2 fiche(s) existante(s) mise(s) à jour. ' +
        '5 ligne(s) identique(s) à la fiche existante.',
    );
  });
});
