// PBKDF2-HMAC-SHA-256 (RFC 8018) in WebAssembly, for a browser without Web Crypto (a collaborator on plain HTTP).
// The module (wasm/pbkdf2.c) keeps the HMAC states between calls; this side feeds it the secret and the salt
// and runs the rounds in slices of a few milliseconds, yielding between them so the page keeps drawing.
import { PBKDF2_WASM_BASE64 } from './wasm/pbkdf2-wasm-octets';

interface ModulePbkdf2 {
  readonly memory: WebAssembly.Memory;
  tampon(): number;
  taille_tampon(): number;
  preparer_cle(longueur: number): void;
  premier_tour(longueur: number): void;
  tours_suivants(n: number): void;
  resultat(): void;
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
const PREMIERE_TRANCHE = 2048;

let chargement: Promise<ModulePbkdf2 | null> | undefined;
/** The module holds one derivation's state at a time: derivations run one after the other. */
let derniere: Promise<unknown> = Promise.resolve();

function octetsModule(): Uint8Array<ArrayBuffer> {
  const binaire = atob(PBKDF2_WASM_BASE64);
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return octets;
}

/** The compiled module, or null where WebAssembly is missing or refused (the caller then hashes in JavaScript). */
export function chargerPbkdf2Wasm(): Promise<ModulePbkdf2 | null> {
  chargement ??= (async () => {
    if (typeof WebAssembly !== 'object') return null;
    try {
      const { instance } = await WebAssembly.instantiate(octetsModule());
      return instance.exports as unknown as ModulePbkdf2;
    } catch {
      return null;
    }
  })();
  return chargement;
}

async function deriver(
  m: ModulePbkdf2,
  secret: Uint8Array,
  sel: Uint8Array,
  iterations: number,
  octets: number,
  ceder: Ceder,
  maintenant: () => number,
): Promise<Uint8Array<ArrayBuffer>> {
  const sortie = new Uint8Array(octets);
  let tranche = PREMIERE_TRANCHE;
  for (let bloc = 1; (bloc - 1) * 32 < octets; bloc++) {
    // The memory is read again after each call: a view taken earlier would not survive a growth.
    new Uint8Array(m.memory.buffer, m.tampon(), secret.length).set(secret);
    m.preparer_cle(secret.length);
    const entree = new Uint8Array(m.memory.buffer, m.tampon(), sel.length + 4);
    entree.set(sel);
    new DataView(entree.buffer, entree.byteOffset + sel.length, 4).setUint32(0, bloc);
    m.premier_tour(sel.length + 4);
    let restants = iterations - 1;
    while (restants > 0) {
      const n = Math.min(tranche, restants);
      const debut = maintenant();
      m.tours_suivants(n);
      restants -= n;
      const duree = maintenant() - debut;
      if (duree > 0) tranche = Math.max(256, Math.round((n * DUREE_TRANCHE_MS) / duree));
      if (restants > 0) await ceder();
    }
    m.resultat();
    const t = new Uint8Array(m.memory.buffer, m.tampon(), 32);
    const debutSortie = (bloc - 1) * 32;
    sortie.set(t.subarray(0, Math.min(32, octets - debutSortie)), debutSortie);
  }
  return sortie;
}

/**
 * PBKDF2-HMAC-SHA-256 of `secret` with `sel`, or null when WebAssembly is not available here or the inputs do
 * not fit the module's buffer (the caller then uses the JavaScript implementation).
 */
export async function pbkdf2Sha256Wasm(
  secret: Uint8Array,
  sel: Uint8Array,
  iterations: number,
  octets: number,
  ceder: Ceder = cederAuNavigateur,
  maintenant: () => number = () => performance.now(),
): Promise<Uint8Array<ArrayBuffer> | null> {
  if (!Number.isInteger(iterations) || iterations < 1 || !Number.isInteger(octets) || octets < 1) {
    throw new RangeError('Paramètres PBKDF2 invalides.');
  }
  const m = await chargerPbkdf2Wasm();
  if (!m) return null;
  const taille = m.taille_tampon();
  if (secret.length > taille || sel.length + 4 > taille) return null;
  const travail = derniere.then(() => deriver(m, secret, sel, iterations, octets, ceder, maintenant));
  derniere = travail.catch(() => undefined);
  return travail;
}
