// The pulled LAN changes, kept in the `meta` table until applied. The server forgets a change once the owner's
// page has pulled it, so the page stores the whole batch in one transaction before applying anything, removes
// each change once applied, and keeps aside, with the reason, a change that can never be applied.
import { base } from './base-dorven';

const PREFIXE_LOT = 'lot_tire_wifi:';
const PREFIXE_ECARTE = 'ecarte_wifi:';

export interface ElementLot {
  readonly cle: string;
  readonly mutation: unknown;
  /** Failed attempts so far: a change that keeps failing is set aside rather than retried forever. */
  readonly essais: number;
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

/** Keys sort in arrival order: a zero-padded sequence number after the prefix. */
function cleSuivante(prefixe: string, derniere: string | undefined, decalage: number): string {
  const precedent = derniere ? Number(derniere.slice(prefixe.length)) || 0 : 0;
  return `${prefixe}${String(precedent + 1 + decalage).padStart(15, '0')}`;
}

async function derniereCle(prefixe: string): Promise<string | undefined> {
  const cles = await base().meta.where('cle').startsWith(prefixe).primaryKeys();
  return cles.at(-1);
}

/** Appends the batch after what remains of earlier ones, all or nothing. */
export async function stockerLot(mutations: readonly unknown[]): Promise<void> {
  if (mutations.length === 0) return;
  const db = base();
  await db.transaction('rw', db.meta, async () => {
    const derniere = await derniereCle(PREFIXE_LOT);
    await db.meta.bulkPut(
      mutations.map((mutation, i) => ({
        cle: cleSuivante(PREFIXE_LOT, derniere, i),
        valeur: { mutation, essais: 0 },
      })),
    );
  });
}

export async function lireLot(): Promise<ElementLot[]> {
  const lignes = await base().meta.where('cle').startsWith(PREFIXE_LOT).toArray();
  return lignes.map((l) => {
    const v = valeurObjet(l.valeur);
    return { cle: l.cle, mutation: v.mutation, essais: typeof v.essais === 'number' ? v.essais : 0 };
  });
}

export async function retirerDuLot(cle: string): Promise<void> {
  await base().meta.delete(cle);
}

export async function noterEssai(element: ElementLot): Promise<void> {
  await base().meta.put({
    cle: element.cle,
    valeur: { mutation: element.mutation, essais: element.essais + 1 },
  });
}

/** Moves the change out of the batch into the set-aside list, in one transaction. */
export async function ecarterDuLot(element: ElementLot, raison: string, le: string): Promise<void> {
  const db = base();
  await db.transaction('rw', db.meta, async () => {
    const derniere = await derniereCle(PREFIXE_ECARTE);
    await db.meta.put({
      cle: cleSuivante(PREFIXE_ECARTE, derniere, 0),
      valeur: { mutation: element.mutation, raison, le },
    });
    await db.meta.delete(element.cle);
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
