// The organisation identity printed on every document and shown on the dashboard. The stored row comes from
// the initialisation, the settings, a restored backup or the owner's snapshot, so it is always laid over the
// defaults field by field when read: a missing or mistyped field takes its default.
import { CODE_PAYS_DEFAUT, DEVISE_DEFAUT, paysParCode, type Pays } from './pays';

export interface Structure {
  nomOrganisme: string;
  /** Extra header lines under the name on documents; no screen edits them. */
  niveaux: string[];
  paysCode: string;
  /** Currency label of every amount: the chosen country's displayed currency. */
  devise: string;
  mentionsDroite: string;
  villeSignature: string;
  signataireTitre: string;
  signataireNom: string;
  signataireFonction: string;
  afficherLogo: boolean;
  apposerSignature: boolean;
  apposerCachet: boolean;
  logoDataUrl?: string;
  signatureDataUrl?: string;
  cachetDataUrl?: string;
}

export const CLE_STRUCTURE = 'structure';
export const MESSAGE_STRUCTURE_ENREGISTREE = 'Identité et préférences documentaires enregistrées.';

/** "{nom}", a line feed, then "Devise : {deviseAffichee} ({devise})". */
export function mentionsPays(pays: Pays): string {
  return `${pays.nom}\nDevise : ${pays.deviseAffichee} (${pays.devise})`;
}

export const STRUCTURE_DEFAUT: Readonly<Structure> = Object.freeze({
  nomOrganisme: 'Mon Entreprise',
  niveaux: [],
  paysCode: CODE_PAYS_DEFAUT,
  devise: DEVISE_DEFAUT,
  mentionsDroite: mentionsPays(paysParCode(CODE_PAYS_DEFAUT)),
  villeSignature: 'Brazzaville',
  signataireTitre: '',
  signataireNom: '',
  signataireFonction: 'Le Responsable',
  afficherLogo: false,
  apposerSignature: false,
  apposerCachet: false,
});

const CHAMPS_TEXTE = [
  'nomOrganisme',
  'paysCode',
  'devise',
  'mentionsDroite',
  'villeSignature',
  'signataireTitre',
  'signataireNom',
  'signataireFonction',
] as const;
const CHAMPS_BOOLEENS = ['afficherLogo', 'apposerSignature', 'apposerCachet'] as const;
const CHAMPS_IMAGES = ['logoDataUrl', 'signatureDataUrl', 'cachetDataUrl'] as const;

/** A fresh copy of the defaults (the list of levels is never shared). */
export function structureParDefaut(): Structure {
  return { ...STRUCTURE_DEFAUT, niveaux: [] };
}

/** Any stored or received value laid over the defaults; what is not an object gives the defaults. */
export function normaliserStructure(brut: unknown): Structure {
  const structure = structureParDefaut();
  if (typeof brut !== 'object' || brut === null || Array.isArray(brut)) return structure;
  const lu = brut as Record<string, unknown>;
  for (const champ of CHAMPS_TEXTE) {
    const valeur = lu[champ];
    if (typeof valeur === 'string') structure[champ] = valeur;
  }
  for (const champ of CHAMPS_BOOLEENS) {
    const valeur = lu[champ];
    if (typeof valeur === 'boolean') structure[champ] = valeur;
  }
  for (const champ of CHAMPS_IMAGES) {
    const valeur = lu[champ];
    if (typeof valeur === 'string' && valeur !== '') structure[champ] = valeur;
  }
  if (Array.isArray(lu.niveaux)) {
    structure.niveaux = lu.niveaux.filter((n): n is string => typeof n === 'string');
  }
  return structure;
}

/**
 * Choosing a country sets its code, its displayed currency and the header notes naming both; notes written
 * by hand are replaced, since they would otherwise name the previous country's currency.
 */
export function changerPays(structure: Structure, code: string): Structure {
  const pays = paysParCode(code);
  return {
    ...structure,
    paysCode: pays.code,
    devise: pays.deviseAffichee,
    mentionsDroite: mentionsPays(pays),
  };
}
