// The rows of the conflict dialog's comparison table.
import { moduleParTable } from '../../definition';
import type { Conflit } from '../../team/paquet-sync';

const ENVELOPPE = new Set([
  'id',
  'op_uuid',
  'cree_le',
  'modifie_le',
  'version_enregistrement',
  'est_exemple',
  'est_formation',
]);

export interface LigneConflit {
  readonly cle: string;
  readonly libelle: string;
  readonly local: string;
  readonly distant: string;
  readonly differe: boolean;
}

function enTexte(v: unknown): string {
  if (v === undefined || v === null || v === '') return '—';
  return typeof v === 'object' ? JSON.stringify(v) : String(v);
}

/** A record's own fields, with their labels, as a version kept for the user is shown. */
export function champsFiche(
  table: string,
  record: Readonly<Record<string, unknown>>,
): { readonly cle: string; readonly libelle: string; readonly valeur: string }[] {
  const module = moduleParTable(table);
  return Object.keys(record)
    .filter((cle) => !ENVELOPPE.has(cle))
    .map((cle) => ({
      cle,
      libelle: module?.champs.find((c) => c.cle === cle)?.libelle ?? cle,
      valeur: enTexte(record[cle]),
    }));
}

export function lignesConflit(conflit: Conflit): LigneConflit[] {
  const module = moduleParTable(conflit.table);
  const cles = [...Object.keys(conflit.local), ...Object.keys(conflit.distant)].filter(
    (c, i, toutes) => !ENVELOPPE.has(c) && toutes.indexOf(c) === i,
  );
  return cles.map((cle) => {
    const local = enTexte(conflit.local[cle]);
    const distant = enTexte(conflit.distant[cle]);
    return {
      cle,
      libelle: module?.champs.find((c) => c.cle === cle)?.libelle ?? cle,
      local,
      distant,
      differe: local !== distant,
    };
  });
}

export function versionAffichee(v: unknown): number {
  return typeof v === 'number' && v > 0 ? v : 1;
}
