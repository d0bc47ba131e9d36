// Synchronisation packages: building the file, reading one back at the edge, and comparing its records with the
// local ones by record version.
import { MODULES } from '../definition';
import type { Enregistrement, Tombstone } from '../engine/types';
import { normaliserTombstones } from '../engine/fusion-tombstones';
import { estObjet } from '../platform/lecture-externe';

export const MESSAGE_PAQUET_INVALIDE = 'Fichier de synchronisation invalide.';
export const APPAREIL_EMETTEUR = 'Appareil maître DORVEN';

export type Source = 'paquet' | 'wifi';

export interface Conflit {
  table: string;
  id: string;
  local: Enregistrement;
  distant: Enregistrement;
  source: Source;
  /** A collaborator's conflict: the account whose change met it, the only one that settles it. */
  compte?: string;
}

export interface PaquetSync {
  version_format: 1;
  appareil_emetteur: string;
  genere_le: string;
  tables: Record<string, Enregistrement[]>;
  tombstones: Tombstone[];
}

/** Records that may travel: training records never leave the device. */
export function horsFormation(lignes: readonly Enregistrement[]): Enregistrement[] {
  return lignes.filter((e) => e.est_formation !== true);
}

export function construirePaquetSync(
  tables: Readonly<Record<string, readonly Enregistrement[]>>,
  tombstones: readonly Tombstone[],
  maintenant: Date,
): string {
  const paquet: PaquetSync = {
    version_format: 1,
    appareil_emetteur: APPAREIL_EMETTEUR,
    genere_le: maintenant.toISOString(),
    tables: Object.fromEntries(MODULES.map((m) => [m.table, horsFormation(tables[m.table] ?? [])])),
    tombstones: [...tombstones],
  };
  return JSON.stringify(paquet, null, 2);
}

export function nomFichierPaquet(prefixeCourt: string, maintenant: Date): string {
  return `sync-${prefixeCourt.toLowerCase()}-${maintenant.getTime()}.json`;
}

export interface PaquetLu {
  /** Per module table present in the file, its records; entries that are not records with a text id are dropped. */
  tables: Record<string, Enregistrement[]>;
  tombstones: Tombstone[];
}

/** Parses a package file once; anything but a JSON object is refused. */
export function lirePaquetSync(
  texte: string,
): { ok: true; paquet: PaquetLu } | { ok: false; message: string } {
  let brut: unknown;
  try {
    brut = JSON.parse(texte);
  } catch {
    return { ok: false, message: MESSAGE_PAQUET_INVALIDE };
  }
  if (!estObjet(brut)) return { ok: false, message: MESSAGE_PAQUET_INVALIDE };
  const tablesBrutes = estObjet(brut.tables) ? brut.tables : {};
  const tables: Record<string, Enregistrement[]> = {};
  for (const m of MODULES) {
    const lignes = tablesBrutes[m.table];
    if (!Array.isArray(lignes)) continue;
    tables[m.table] = lignes.filter(
      (l): l is Enregistrement => estObjet(l) && typeof l.id === 'string' && l.id !== '',
    );
  }
  return { ok: true, paquet: { tables, tombstones: normaliserTombstones(brut.tombstones) } };
}

export interface Comparaison {
  ajoutes: Enregistrement[];
  remplaces: Enregistrement[];
  conflits: Conflit[];
}

function version(e: Enregistrement): number {
  const v = e.version_enregistrement;
  return typeof v === 'number' && Number.isFinite(v) ? v : 0;
}

/** The record's JSON text with the two members that differ between identical writes blanked. */
function contenu(e: Enregistrement): string {
  return JSON.stringify({ ...e, modifie_le: '', op_uuid: '' });
}

export function comparerPaquet(
  locaux: readonly Enregistrement[],
  recus: readonly Enregistrement[],
  table: string,
): Comparaison {
  const parId = new Map(locaux.map((e) => [e.id, e]));
  const resultat: Comparaison = { ajoutes: [], remplaces: [], conflits: [] };
  for (const r of recus) {
    const l = parId.get(r.id);
    if (!l) resultat.ajoutes.push(r);
    else if (version(r) > version(l)) resultat.remplaces.push(r);
    else if (version(r) === version(l) && contenu(r) !== contenu(l)) {
      resultat.conflits.push({ table, id: r.id, local: l, distant: r, source: 'paquet' });
    }
  }
  return resultat;
}

export function messageImport(
  ajoutes: number,
  remplaces: number,
  supprimes: number,
  conflits: number,
): string {
  return `Synchronisation : ${ajoutes} ajouté(s), ${remplaces} mis à jour, ${supprimes} supprimé(s), ${conflits} conflit(s) à arbitrer.`;
}

/** The record a conflict resolution writes: the chosen side, one version above both, with a new write id. */
export function versionResolue(
  conflit: Conflit,
  choix: 'local' | 'distant',
  maintenant: Date,
  nouvelUuid: () => string,
): Enregistrement {
  const v = (e: Enregistrement) => (version(e) > 0 ? version(e) : 1);
  const nouvelle = Math.max(v(conflit.local), v(conflit.distant)) + 1;
  const choisi = choix === 'local' ? conflit.local : conflit.distant;
  return {
    ...choisi,
    id: conflit.id,
    version_enregistrement: nouvelle,
    op_uuid: nouvelUuid(),
    modifie_le: maintenant.toISOString(),
  };
}

/** Conflicts read back from storage; entries that are not whole conflicts are dropped. */
export function normaliserConflits(brut: unknown): Conflit[] {
  if (!Array.isArray(brut)) return [];
  return brut.filter(
    (c): c is Conflit =>
      estObjet(c) &&
      typeof c.table === 'string' &&
      typeof c.id === 'string' &&
      estObjet(c.local) &&
      estObjet(c.distant) &&
      (c.source === 'paquet' || c.source === 'wifi'),
  );
}
