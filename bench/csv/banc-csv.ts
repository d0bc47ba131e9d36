// Runs in a real browser: times the CSV writer, and the import of a 10,000-row file (reading, preview, batched
// record writes with their journal entries) against one raw IndexedDB transaction putting the same records, on
// one database with the table held in memory as the list view holds it. The Node driver (bench/csv.mjs) calls
// `window.lancerBancCsv`.
import { Dexie } from 'dexie';
import { moduleParId } from '../../page/definition';
import { planifierImport } from '../../page/csv/analyse-import';
import { texteCsv } from '../../page/csv/ecriture-csv';
import { executerImport, preparerImport } from '../../page/csv/import-csv';
import { texteVersBase64 } from '../../page/documents/base64';
import { base, fermerBase, ouvrirBase } from '../../page/engine/base/base-dorven';
import { ecrivainFiches } from '../../page/engine/base/dependances-ecriture';
import { lireEnregistrements } from '../../page/engine/base/enregistrements';
import { construireEnregistrement } from '../../page/engine/enveloppe';
export interface MesureBanc {
  readonly operation: string;
  readonly elements: number;
  readonly millisecondes: number;
}

const MODULE = moduleParId('module1')!;
const NOM_BASE = 'banc-csv';

/** The module's examples, each copy with its own code, and a text area a spreadsheet would have to quote. */
function enregistrement(i: number): Record<string, unknown> {
  return {
    ...MODULE.exemples[i % MODULE.exemples.length],
    code_matiere: `MAT-2027-${String(i).padStart(5, '0')}`,
    observations: i % 3 === 0 ? 'Relire la méthode ; refaire "tous"\nles exercices, puis corriger' : '',
  };
}

async function chronometrer(operation: string, elements: number, travail: () => Promise<unknown>) {
  const debut = performance.now();
  await travail();
  return { operation, elements, millisecondes: performance.now() - debut };
}

/** An empty database whose module table is read once, so writes patch the in-memory copy as in the list. */
async function baseVide(): Promise<void> {
  fermerBase();
  await Dexie.delete(NOM_BASE);
  await ouvrirBase({ nom: NOM_BASE });
  await lireEnregistrements(MODULE.table);
}

async function lancerBancCsv(nombre: number): Promise<MesureBanc[]> {
  const enregistrements = Array.from({ length: nombre }, (_, i) => enregistrement(i));
  const mesures: MesureBanc[] = [];
  let texte = '';
  mesures.push(
    await chronometrer('export : texte CSV et base64', nombre, async () => {
      texte = texteCsv(MODULE, enregistrements);
      texteVersBase64(texte);
    }),
  );
  const octets = new TextEncoder().encode(texte).buffer;

  const ecrivain = ecrivainFiches({ utilisateur: 'banc', formation: false });
  const apercu = async () => {
    const resultat = await preparerImport({
      module: MODULE,
      peutEcrire: true,
      lire: async () => octets,
      existants: [],
      maintenant: () => new Date(),
    });
    if (!resultat.ok) throw new Error(resultat.message);
    return resultat.analyse;
  };
  const importer = async () => {
    const resultat = await executerImport(
      { module: MODULE, ecrireLot: (fiches) => ecrivain.stockerLot(MODULE.table, fiches) },
      await apercu(),
      'ajouter',
    );
    if (resultat.importes !== nombre) throw new Error(resultat.message);
  };
  // The very records the import stores, envelope included, put in one raw transaction.
  const maintenant = new Date().toISOString();
  const plan = planifierImport(MODULE, await apercu(), 'ajouter');
  const prets = plan.fiches.map((f) =>
    construireEnregistrement(undefined, f.valeurs, {
      id: crypto.randomUUID(),
      opUuid: crypto.randomUUID(),
      maintenant,
      formation: false,
    }),
  );
  const brut = async () => {
    const idb = base().backendDB();
    const transaction = idb.transaction([MODULE.table], 'readwrite');
    const magasin = transaction.objectStore(MODULE.table);
    for (const enregistrement of prets) magasin.put(enregistrement);
    await new Promise<void>((fin, echec) => {
      transaction.oncomplete = () => fin();
      transaction.onerror = () => echec(transaction.error);
    });
  };

  mesures.push(await chronometrer('import : lecture et aperçu seuls', nombre, apercu));
  // Import, raw, raw, import: a machine growing slower or faster during the run weighs on both alike.
  const importLibelle = 'import : aperçu et écritures par lots';
  const brutLibelle = 'IndexedDB brute, une transaction';
  for (const [operation, travail] of [
    [importLibelle, importer],
    [brutLibelle, brut],
    [brutLibelle, brut],
    [importLibelle, importer],
  ] as const) {
    await baseVide();
    mesures.push(await chronometrer(operation, nombre, travail));
  }
  fermerBase();
  await Dexie.delete(NOM_BASE);
  return mesures;
}

declare global {
  interface Window {
    lancerBancCsv?: typeof lancerBancCsv;
  }
}
window.lancerBancCsv = lancerBancCsv;
