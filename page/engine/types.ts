// Shapes stored in the page database.

/** A module record: field values, the envelope, and any other key an import or a peer put there. */
export interface EnveloppeEnregistrement {
  id: string;
  op_uuid: string;
  version_enregistrement: number;
  cree_le: string;
  modifie_le: string;
  est_exemple?: boolean;
  est_formation: boolean;
}

export type Enregistrement = EnveloppeEnregistrement & Record<string, unknown>;

/** Deletion marker, kept so that other devices learn about deletions. */
export interface Tombstone {
  table: string;
  id: string;
  deleted_at: string;
  deleted_by: string;
}

export interface EntreeJournal {
  id: string;
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
}

/** A key/value row of the `parametres` and `meta` tables. */
export interface LigneCleValeur {
  cle: string;
  valeur: unknown;
}
