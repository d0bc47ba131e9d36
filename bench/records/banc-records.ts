// Runs in a real browser: times the record operations against IndexedDB, and a raw Dexie bulkPut of the same
// records for comparison. The Node driver (bench/records.mjs) calls `window.lancerBancRecords`.
import { Dexie } from 'dexie';
import { MODULES } from '../../page/definition';
import { fermerBase, ouvrirBase } from '../../page/engine/base/base-dorven';
import { supprimerEnregistrements, ecrireEnregistrement } from '../../page/engine/base/enregistrements';
import { genererExemples } from '../../page/engine/base/exemples';
import { verifierJournal } from '../../page/engine/base/journal';
import { schemaBase } from '../../page/engine/schema';

export interface MesureBanc {
  readonly operation: string;
  readonly elements: number;
  readonly millisecondes: number;
}

const TABLE = 'matieres_programme';

function valeurs(i: number): Record<string, unknown> {
  return {
    id: `banc-${i}`,
    code_matiere: `MAT-2027-${String(i % 10000).padStart(4, '0')}`,
    matiere_serie: `Matière ${i}`,
    serie_bac: 'Terminale D (Sciences Nat.)',
    coefficient: 1 + (i % 7),
    chapitre_cle: `Chapitre ${i % 40}`,
    date_cible: '15/03/2027',
    nb_chapitres: 10,
    montant_attendu: 9500,
    montant_verse: i % 9500,
    reste_a_payer: 9500 - (i % 9500),
    statut: 'En révision',
    observations: 'Relire les fiches de méthode.',
  };
}

async function chronometrer(operation: string, elements: number, travail: () => Promise<unknown>) {
  const debut = performance.now();
  await travail();
  return { operation, elements, millisecondes: performance.now() - debut };
}

async function lancerBancRecords(nombre: number): Promise<MesureBanc[]> {
  await Dexie.delete('banc-records');
  await Dexie.delete('banc-records-brut');
  await ouvrirBase({ nom: 'banc-records' });
  const lignes = Array.from({ length: nombre }, (_, i) => valeurs(i));
  const mesures: MesureBanc[] = [];

  mesures.push(
    await chronometrer('ecrireEnregistrement, un par un', nombre, async () => {
      for (const ligne of lignes) await ecrireEnregistrement(TABLE, ligne, 'banc');
    }),
  );
  mesures.push(
    await chronometrer('supprimerEnregistrements, un seul appel', nombre, () =>
      supprimerEnregistrements(
        TABLE,
        lignes.map((l) => String(l['id'])),
        'banc',
      ),
    ),
  );
  const exemples = MODULES.reduce((n, m) => n + m.exemples.length, 0);
  mesures.push(await chronometrer('genererExemples', exemples, () => genererExemples('banc')));
  mesures.push(await chronometrer('verifierJournal', nombre + 2, () => verifierJournal()));
  fermerBase();

  const brut = new Dexie('banc-records-brut');
  brut.version(1).stores(schemaBase(MODULES));
  const enveloppees = lignes.map((l) => ({
    ...l,
    op_uuid: crypto.randomUUID(),
    version_enregistrement: 1,
    cree_le: new Date().toISOString(),
    modifie_le: new Date().toISOString(),
    est_formation: false,
  }));
  mesures.push(
    await chronometrer('Dexie bulkPut brut (référence)', nombre, () =>
      brut.table(TABLE).bulkPut(enveloppees),
    ),
  );
  await brut.table(TABLE).clear();
  mesures.push(
    await chronometrer('Dexie put brut, un par un (référence)', nombre, async () => {
      for (const ligne of enveloppees) await brut.table(TABLE).put(ligne);
    }),
  );
  brut.close();
  await Dexie.delete('banc-records');
  await Dexie.delete('banc-records-brut');
  return mesures;
}

declare global {
  interface Window {
    lancerBancRecords?: typeof lancerBancRecords;
  }
}
window.lancerBancRecords = lancerBancRecords;
