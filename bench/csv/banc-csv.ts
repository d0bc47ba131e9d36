// Runs in a real browser: times the CSV writer and the import over the real record write, against the bare
// record writes of the same rows, on one database with the table held in memory as the list view holds it.
// The Node driver (bench/csv.mjs) calls `window.lancerBancCsv`.
import { Dexie } from 'dexie';
import { moduleParId } from '../../page/definition';
import { texteCsv } from '../../page/csv/ecriture-csv';
import { importerCsv } from '../../page/csv/import-csv';
import { lireFichierCsv, valeursLigne } from '../../page/csv/lecture-csv';
import { texteVersBase64 } from '../../page/documents/base64';
import { fermerBase, ouvrirBase } from '../../page/engine/base/base-dorven';
import { ecrivainFiches } from '../../page/engine/base/dependances-ecriture';
import { ecrireEnregistrement, lireEnregistrements } from '../../page/engine/base/enregistrements';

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
  const importer = () =>
    importerCsv({
      module: MODULE,
      peutEcrire: true,
      lire: async () => octets,
      stocker: (valeurs) => ecrivain.stocker(MODULE.table, { valeurs }),
      maintenant: () => new Date(),
      progression: () => undefined,
    });
  // The same rows, already read, written straight through the record write.
  const fichier = lireFichierCsv(MODULE, texte)!;
  const maintenant = new Date();
  const lignes = fichier.lignes.map((ligne) => valeursLigne(MODULE, fichier, ligne, maintenant));
  const ecrireSeul = async () => {
    for (const valeurs of lignes) await ecrireEnregistrement(MODULE.table, valeurs, 'banc');
  };

  // Import, bare, bare, import: a machine growing slower or faster during the run weighs on both alike.
  const importLibelle = 'import : lecture et écritures une par une';
  const seulLibelle = 'ecrireEnregistrement seul, une par une';
  for (const [operation, travail] of [
    [importLibelle, importer],
    [seulLibelle, ecrireSeul],
    [seulLibelle, ecrireSeul],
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
