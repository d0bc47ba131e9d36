// The initialisation draft, kept in local storage so an interrupted first start resumes where it stopped. The
// PIN is never part of it. Storage failures are ignored: the draft is only a convenience.

export const CLE_BROUILLON = 'dorven-assistant-draft-v1';

export interface BrouillonInitialisation {
  etape: 1 | 2;
  identifiant: string;
  nomOrganisme: string;
  paysCode: string;
  villeSignature: string;
  signataireNom: string;
  signataireFonction: string;
}

export const BROUILLON_DEFAUT: Readonly<BrouillonInitialisation> = {
  etape: 1,
  identifiant: 'proprietaire',
  nomOrganisme: '',
  paysCode: 'CG',
  villeSignature: 'Brazzaville',
  signataireNom: '',
  signataireFonction: 'Le Directeur',
};

const CHAMPS_TEXTE = [
  'identifiant',
  'nomOrganisme',
  'paysCode',
  'villeSignature',
  'signataireNom',
  'signataireFonction',
] as const;

/** Stored JSON laid over the defaults; anything unreadable or of the wrong type keeps its default. */
export function normaliserBrouillon(texte: string | null): BrouillonInitialisation {
  const brouillon = { ...BROUILLON_DEFAUT };
  let brut: unknown;
  try {
    brut = texte === null ? null : JSON.parse(texte);
  } catch {
    return brouillon;
  }
  if (typeof brut !== 'object' || brut === null) return brouillon;
  const lu = brut as Record<string, unknown>;
  for (const champ of CHAMPS_TEXTE) {
    const valeur = lu[champ];
    if (typeof valeur === 'string') brouillon[champ] = valeur;
  }
  if (lu.etape === 2) brouillon.etape = 2;
  return brouillon;
}

function stockageLocal(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function lireBrouillonInitialisation(stockage = stockageLocal()): BrouillonInitialisation {
  try {
    return normaliserBrouillon(stockage?.getItem(CLE_BROUILLON) ?? null);
  } catch {
    return { ...BROUILLON_DEFAUT };
  }
}

export function ecrireBrouillonInitialisation(
  brouillon: BrouillonInitialisation,
  stockage = stockageLocal(),
): void {
  const { etape, identifiant, nomOrganisme, paysCode, villeSignature, signataireNom, signataireFonction } =
    brouillon;
  try {
    stockage?.setItem(
      CLE_BROUILLON,
      JSON.stringify({
        etape,
        identifiant,
        nomOrganisme,
        paysCode,
        villeSignature,
        signataireNom,
        signataireFonction,
      }),
    );
  } catch {
    // A full or refused storage only loses the convenience of resuming.
  }
}

export function effacerBrouillonInitialisation(stockage = stockageLocal()): void {
  try {
    stockage?.removeItem(CLE_BROUILLON);
  } catch {
    // Same as above: the draft is optional.
  }
}
