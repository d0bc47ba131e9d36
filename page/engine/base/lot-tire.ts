// The pulled LAN changes, kept in the `meta` table. The host hands a change out again until the page
// acknowledges the batch it came in, so the page stores each batch in one transaction before applying anything,
// marks each change once handled, and forgets handled changes only once the host confirmed it dropped them: until
// then their `op_uuid`s are what tells a re-delivered change from a new one.
import { base } from './base-dorven';

const PREFIXE_LOT = 'lot_tire_wifi:';
const PREFIXE_ECARTE = 'ecarte_wifi:';

export interface ElementLot {
  readonly cle: string;
  readonly mutation: unknown;
  /** Failed attempts so far: a change that keeps failing is set aside rather than retried forever. */
  readonly essais: number;
  /** The `revision` of the pull answer that brought it. */
  readonly revision: number;
  /** Applied or set aside: kept only to recognise the change if the host delivers it again. */
  readonly traite: boolean;
}

export interface ChangementEcarte {
  readonly cle: string;
  readonly mutation: unknown;
  readonly raison: string;
  readonly le: string;
}

function valeurObjet(v: unknown): Record<string, unknown> {
  return typeof v === 'object' && v !== null ? (v as Record<string, unknown>) : {};
}

function opUuid(mutation: unknown): string | undefined {
  const id = valeurObjet(mutation).op_uuid;
  return typeof id === 'string' && id !== '' ? id : undefined;
}

/** Keys sort in arrival order: a zero-padded sequence number after the prefix. */
function cleSuivante(prefixe: string, derniere: string | undefined, decalage: number): string {
  const precedent = derniere ? Number(derniere.slice(prefixe.length)) || 0 : 0;
  return `${prefixe}${String(precedent + 1 + decalage).padStart(15, '0')}`;
}

async function derniereCle(prefixe: string): Promise<string | undefined> {
  const cles = await base().meta.where('cle').startsWith(prefixe).primaryKeys();
  return cles.at(-1);
}

function versElement(cle: string, brut: unknown): ElementLot {
  const v = valeurObjet(brut);
  return {
    cle,
    mutation: v.mutation,
    essais: typeof v.essais === 'number' ? v.essais : 0,
    // Rows stored before batches carried their revision are dropped at the first acknowledgement.
    revision: typeof v.revision === 'number' ? v.revision : 0,
    traite: v.traite === true,
  };
}

function valeurElement(e: ElementLot): Record<string, unknown> {
  return { mutation: e.mutation, essais: e.essais, revision: e.revision, traite: e.traite };
}

/**
 * Appends the batch after what is already stored, all or nothing, leaving out every change whose `op_uuid` is
 * already there (handled or not); returns how many were added.
 */
export async function stockerLot(mutations: readonly unknown[], revision: number): Promise<number> {
  if (mutations.length === 0) return 0;
  const db = base();
  return db.transaction('rw', db.meta, async () => {
    const lignes = await db.meta.where('cle').startsWith(PREFIXE_LOT).toArray();
    const connus = new Set(lignes.map((l) => opUuid(valeurObjet(l.valeur).mutation)));
    const nouvelles: unknown[] = [];
    for (const m of mutations) {
      const id = opUuid(m);
      if (id !== undefined) {
        if (connus.has(id)) continue;
        connus.add(id);
      }
      nouvelles.push(m);
    }
    const derniere = lignes.at(-1)?.cle;
    await db.meta.bulkPut(
      nouvelles.map((mutation, i) => ({
        cle: cleSuivante(PREFIXE_LOT, derniere, i),
        valeur: { mutation, essais: 0, revision, traite: false },
      })),
    );
    return nouvelles.length;
  });
}

export async function lireLot(): Promise<ElementLot[]> {
  const lignes = await base().meta.where('cle').startsWith(PREFIXE_LOT).toArray();
  return lignes.map((l) => versElement(l.cle, l.valeur));
}

export async function marquerTraite(element: ElementLot): Promise<void> {
  await base().meta.put({ cle: element.cle, valeur: valeurElement({ ...element, traite: true }) });
}

export async function noterEssai(element: ElementLot): Promise<void> {
  await base().meta.put({
    cle: element.cle,
    valeur: valeurElement({ ...element, essais: element.essais + 1 }),
  });
}

/** Sets the change aside with its reason and marks it handled, in one transaction. */
export async function ecarterDuLot(element: ElementLot, raison: string, le: string): Promise<void> {
  const db = base();
  await db.transaction('rw', db.meta, async () => {
    const derniere = await derniereCle(PREFIXE_ECARTE);
    await db.meta.put({
      cle: cleSuivante(PREFIXE_ECARTE, derniere, 0),
      valeur: { mutation: element.mutation, raison, le },
    });
    await db.meta.put({ cle: element.cle, valeur: valeurElement({ ...element, traite: true }) });
  });
}

/**
 * Forgets the handled changes of batches up to `revision`, which the host confirmed it dropped; returns how many
 * handled changes are still kept.
 */
export async function elaguerLot(revision: number): Promise<number> {
  const db = base();
  return db.transaction('rw', db.meta, async () => {
    const lignes = await db.meta.where('cle').startsWith(PREFIXE_LOT).toArray();
    const elements = lignes.map((l) => versElement(l.cle, l.valeur));
    const oublies = elements.filter((e) => e.traite && e.revision <= revision);
    await db.meta.bulkDelete(oublies.map((e) => e.cle));
    return elements.filter((e) => e.traite).length - oublies.length;
  });
}

export async function lireEcartes(): Promise<ChangementEcarte[]> {
  const lignes = await base().meta.where('cle').startsWith(PREFIXE_ECARTE).toArray();
  return lignes.map((l) => {
    const v = valeurObjet(l.valeur);
    return {
      cle: l.cle,
      mutation: v.mutation,
      raison: typeof v.raison === 'string' ? v.raison : '',
      le: typeof v.le === 'string' ? v.le : '',
    };
  });
}
