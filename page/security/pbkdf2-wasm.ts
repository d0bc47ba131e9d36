// PBKDF2-HMAC-SHA-256 (RFC 8018) in WebAssembly, for a browser without Web Crypto (a collaborator on plain HTTP).
// The module (wasm/pbkdf2.c) keeps the HMAC states between calls; this side feeds it the secrets and the salts
// and runs the rounds in slices of a few milliseconds, yielding between them so the page keeps drawing.
// Where the engine has 128-bit SIMD, up to four derivation blocks run together, one per lane: the four hashes
// of a first access then cost about what one costs alone.
import { PBKDF2_WASM_BASE64, PBKDF2_WASM_SIMD_BASE64 } from './wasm/pbkdf2-wasm-octets';

interface ModulePbkdf2 {
  readonly memory: WebAssembly.Memory;
  tampon(): number;
  taille_tampon(): number;
  preparer_cle(longueur: number): void;
  premier_tour(longueur: number): void;
  tours_suivants(n: number): void;
  resultat(): void;
  /** Only in the SIMD module. */
  ranger_voie?(voie: number): void;
  tours_suivants_4?(n: number): void;
  resultat_voie?(voie: number): void;
}

/** Gives the browser a turn (input, a frame) between two slices of rounds. */
export type Ceder = () => Promise<void>;

/** A macrotask without setTimeout's 4 ms clamp: a message posted to ourselves. */
export const cederAuNavigateur: Ceder = () =>
  new Promise((suite) => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => {
      canal.port1.close();
      suite();
    };
    canal.port2.postMessage(null);
  });

/** About one frame's worth of rounds, so a slice never holds the main thread much longer than a frame. */
const DUREE_TRANCHE_MS = 8;
const PREMIERE_TRANCHE = 1024;
const VOIES = 4;

/** "simd" where the engine validates the SIMD module, else "scalaire"; forced by the tests. */
export type VariantePbkdf2 = 'simd' | 'scalaire';

export interface DemandePbkdf2 {
  readonly secret: Uint8Array;
  readonly sel: Uint8Array;
  readonly octets: number;
}

export interface OptionsPbkdf2Wasm {
  readonly ceder?: Ceder;
  readonly maintenant?: () => number;
  readonly variante?: VariantePbkdf2;
}

// Referred to through this table only, so that the bundle holds each module's text once.
const MODULES: Readonly<Record<VariantePbkdf2, string>> = {
  simd: PBKDF2_WASM_SIMD_BASE64,
  scalaire: PBKDF2_WASM_BASE64,
};

const chargements = new Map<VariantePbkdf2, Promise<ModulePbkdf2 | null>>();
/** A module holds one batch's state at a time: batches run one after the other. */
let derniere: Promise<unknown> = Promise.resolve();

function octetsModule(base64: string): Uint8Array<ArrayBuffer> {
  const binaire = atob(base64);
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return octets;
}

let varianteDuMoteur: VariantePbkdf2 | undefined;

function varianteParDefaut(): VariantePbkdf2 {
  if (!varianteDuMoteur) {
    try {
      varianteDuMoteur = WebAssembly.validate(octetsModule(MODULES.simd)) ? 'simd' : 'scalaire';
    } catch {
      varianteDuMoteur = 'scalaire';
    }
  }
  return varianteDuMoteur;
}

function charger(variante: VariantePbkdf2): Promise<ModulePbkdf2 | null> {
  let chargement = chargements.get(variante);
  if (!chargement) {
    chargement = (async () => {
      try {
        const { instance } = await WebAssembly.instantiate(octetsModule(MODULES[variante]));
        return instance.exports as unknown as ModulePbkdf2;
      } catch {
        return null;
      }
    })();
    chargements.set(variante, chargement);
  }
  return chargement;
}

/**
 * The compiled module, or null where WebAssembly is missing or refused (the caller then hashes in JavaScript).
 * Without a variant: the SIMD module where the engine takes it, else the scalar one.
 */
export async function chargerPbkdf2Wasm(variante?: VariantePbkdf2): Promise<ModulePbkdf2 | null> {
  if (typeof WebAssembly !== 'object') return null;
  if (variante) return charger(variante);
  return (varianteParDefaut() === 'simd' && (await charger('simd'))) || charger('scalaire');
}

/** One 32-byte block T_bloc of one derivation: the unit of work of a lane. */
interface Bloc {
  readonly demande: DemandePbkdf2;
  readonly sortie: Uint8Array<ArrayBuffer>;
  readonly bloc: number;
}

/** Computes the HMAC pads and U1 of `b` in the module's scalar state. */
function preparer(m: ModulePbkdf2, b: Bloc): void {
  const { secret, sel } = b.demande;
  // The memory is read again after each call: a view taken earlier would not survive a growth.
  new Uint8Array(m.memory.buffer, m.tampon(), secret.length).set(secret);
  m.preparer_cle(secret.length);
  const entree = new Uint8Array(m.memory.buffer, m.tampon(), sel.length + 4);
  entree.set(sel);
  new DataView(entree.buffer, entree.byteOffset + sel.length, 4).setUint32(0, b.bloc);
  m.premier_tour(sel.length + 4);
}

/** Copies the 32 bytes of T the module left in its buffer into `b`'s place in its output. */
function ranger(m: ModulePbkdf2, b: Bloc): void {
  const t = new Uint8Array(m.memory.buffer, m.tampon(), 32);
  const debut = (b.bloc - 1) * 32;
  b.sortie.set(t.subarray(0, Math.min(32, b.sortie.length - debut)), debut);
}

/** Runs `tours(n)` until `iterations - 1` rounds are done, in slices of about DUREE_TRANCHE_MS. */
async function enTranches(
  tours: (n: number) => void,
  iterations: number,
  ceder: Ceder,
  maintenant: () => number,
): Promise<void> {
  let tranche = PREMIERE_TRANCHE;
  let restants = iterations - 1;
  while (restants > 0) {
    const n = Math.min(tranche, restants);
    const debut = maintenant();
    tours(n);
    restants -= n;
    const duree = maintenant() - debut;
    if (duree > 0) tranche = Math.max(256, Math.round((n * DUREE_TRANCHE_MS) / duree));
    if (restants > 0) await ceder();
  }
}

async function deriverBlocs(
  m: ModulePbkdf2,
  blocs: readonly Bloc[],
  iterations: number,
  ceder: Ceder,
  maintenant: () => number,
): Promise<void> {
  const { ranger_voie, tours_suivants_4, resultat_voie } = m;
  for (let debut = 0; debut < blocs.length;) {
    const groupe =
      ranger_voie && tours_suivants_4 && resultat_voie && blocs.length - debut > 1
        ? blocs.slice(debut, debut + VOIES)
        : blocs.slice(debut, debut + 1);
    debut += groupe.length;
    if (groupe.length === 1) {
      // A block alone runs faster on the scalar loop than in one lane of four.
      const [b] = groupe as [Bloc];
      preparer(m, b);
      await enTranches((n) => m.tours_suivants(n), iterations, ceder, maintenant);
      m.resultat();
      ranger(m, b);
      continue;
    }
    groupe.forEach((b, voie) => {
      preparer(m, b);
      ranger_voie!(voie);
    });
    await enTranches((n) => tours_suivants_4!(n), iterations, ceder, maintenant);
    groupe.forEach((b, voie) => {
      resultat_voie!(voie);
      ranger(m, b);
    });
  }
}

/**
 * PBKDF2-HMAC-SHA-256 of each request with `iterations` rounds, computed together. Null when WebAssembly is
 * not available here; a null entry for a request whose inputs do not fit the module's buffer (the caller
 * then uses the JavaScript implementation for those).
 */
export async function pbkdf2Sha256WasmPlusieurs(
  demandes: readonly DemandePbkdf2[],
  iterations: number,
  { ceder = cederAuNavigateur, maintenant = () => performance.now(), variante }: OptionsPbkdf2Wasm = {},
): Promise<(Uint8Array<ArrayBuffer> | null)[] | null> {
  if (
    !Number.isInteger(iterations) ||
    iterations < 1 ||
    demandes.some((d) => !Number.isInteger(d.octets) || d.octets < 1)
  ) {
    throw new RangeError('Paramètres PBKDF2 invalides.');
  }
  const m = await chargerPbkdf2Wasm(variante);
  if (!m) return null;
  const taille = m.taille_tampon();
  const sorties = demandes.map((d) =>
    d.secret.length > taille || d.sel.length + 4 > taille ? null : new Uint8Array(d.octets),
  );
  const blocs: Bloc[] = [];
  demandes.forEach((demande, i) => {
    const sortie = sorties[i];
    if (!sortie) return;
    for (let bloc = 1; (bloc - 1) * 32 < demande.octets; bloc++) blocs.push({ demande, sortie, bloc });
  });
  const travail = derniere.then(() => deriverBlocs(m, blocs, iterations, ceder, maintenant));
  derniere = travail.catch(() => undefined);
  await travail;
  return sorties;
}

/** One derivation: null when WebAssembly is missing or the inputs do not fit. */
export async function pbkdf2Sha256Wasm(
  secret: Uint8Array,
  sel: Uint8Array,
  iterations: number,
  octets: number,
  options: OptionsPbkdf2Wasm = {},
): Promise<Uint8Array<ArrayBuffer> | null> {
  const resultats = await pbkdf2Sha256WasmPlusieurs([{ secret, sel, octets }], iterations, options);
  return resultats?.[0] ?? null;
}
