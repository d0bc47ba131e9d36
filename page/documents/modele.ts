// The neutral description of one A4 document, the page parameters of each orientation and the colours shared
// by the three renderings (PDF, print page, on-screen sheet).
import type { AlignementEffectif, AlignementH, Densite } from '../engine/alignement-table';

export type Orientation = 'portrait' | 'landscape';
export type GenreDocument = 'fiche' | 'liste' | 'vierge' | 'contrat';

/** The members of the organisation identity that documents read. */
export interface StructureDocument {
  readonly nomOrganisme: string;
  readonly niveaux: readonly string[];
  readonly mentionsDroite: string;
  readonly villeSignature: string;
  readonly signataireFonction: string;
  readonly signataireTitre: string;
  readonly signataireNom: string;
  readonly devise: string;
  readonly afficherLogo: boolean;
  readonly apposerSignature: boolean;
  readonly apposerCachet: boolean;
  readonly logoDataUrl?: string | undefined;
  readonly signatureDataUrl?: string | undefined;
  readonly cachetDataUrl?: string | undefined;
}

export interface DescriptionDocument {
  readonly titre: string;
  readonly reference?: string;
  /** "JJ/MM/AAAA". */
  readonly dateDocument: string;
  readonly structure: StructureDocument;
  readonly entetes: readonly string[];
  /** Every cell already formatted text. */
  readonly lignes: readonly (readonly string[])[];
  readonly ligneTotaux?: readonly string[];
  readonly alignements: readonly AlignementH[];
  readonly alignementsEntetes?: readonly AlignementEffectif[];
  readonly alignementsCellules?: readonly (readonly AlignementEffectif[])[];
  /** Used only when it has exactly as many entries as `entetes`. */
  readonly largeursColonnes?: readonly string[];
  readonly densiteTableau?: Densite;
  readonly signable: boolean;
  readonly orientation?: Orientation;
}

export interface ParametresPage {
  readonly largeurUtilePt: number;
  readonly margePt: number;
  readonly margeCssMm: number;
  readonly maxColonnes: number;
  readonly maxChampsVierge: number;
  readonly taillePolicePt: number;
  readonly lignesVierge: number;
  readonly feuillePx: { readonly largeur: number; readonly hauteur: number };
  readonly lignesParPageEcran: number;
  readonly libelleMessage: string;
  readonly libellePage: string;
  /** The radio button's word. */
  readonly mot: string;
  readonly dimensionsMm: string;
}

export const PARAMETRES_PAGE: Readonly<Record<Orientation, ParametresPage>> = {
  portrait: {
    largeurUtilePt: 539,
    margePt: 28,
    margeCssMm: 12,
    maxColonnes: 6,
    maxChampsVierge: 5,
    taillePolicePt: 9,
    lignesVierge: 12,
    feuillePx: { largeur: 794, hauteur: 1123 },
    lignesParPageEcran: 16,
    libelleMessage: 'Portrait (A4 vertical)',
    libellePage: 'A4 Portrait',
    mot: 'Portrait',
    dimensionsMm: '210 × 297 mm',
  },
  landscape: {
    largeurUtilePt: 786,
    margePt: 28,
    margeCssMm: 10,
    maxColonnes: 9,
    maxChampsVierge: 8,
    taillePolicePt: 8.5,
    lignesVierge: 10,
    feuillePx: { largeur: 1123, hauteur: 794 },
    lignesParPageEcran: 10,
    libelleMessage: 'Paysage (A4 horizontal)',
    libellePage: 'A4 Paysage',
    mot: 'Paysage',
    dimensionsMm: '297 × 210 mm',
  },
};

export function orientationDe(description: Pick<DescriptionDocument, 'orientation'>): Orientation {
  return description.orientation === 'landscape' ? 'landscape' : 'portrait';
}

export const COULEURS = {
  marine: '#1D3F91',
  or: '#E8A808',
  encre: '#111318',
  meta: '#334155',
  secondaire: '#475569',
  attenue: '#5A6070',
  attenueClair: '#64748B',
  grille: '#94A3B8',
  grilleEntete: '#93A8D8',
  ombre: '#F8FAFC',
  totaux: '#E4E7EC',
  totauxEcran: '#eef2ff',
  separateur: '#CBD5E1',
} as const;

/** Share of the band drawn in navy; the rest is gold. */
export const PART_MARINE = 0.74;

export const SIGNATURE_MANUSCRITE = 'Signature et cachet';
export const SIGNATURE_IMPORTEE = 'Signature importée';
export const FONCTION_DEFAUT = 'Le Responsable';
export const VILLE_VIDE = '________';

/** The place of the "Fait à" line: the signature town, or a blank line to fill by hand. */
export function villeSignature(structure: StructureDocument): string {
  return structure.villeSignature.trim() === '' ? VILLE_VIDE : structure.villeSignature;
}

export function fonctionSignataire(structure: StructureDocument): string {
  return structure.signataireFonction.trim() === '' ? FONCTION_DEFAUT : structure.signataireFonction;
}

/** Courtesy title and name, the empty ones left out. */
export function ligneSignataire(structure: StructureDocument): string {
  return [structure.signataireTitre, structure.signataireNom]
    .map((t) => t.trim())
    .filter((t) => t !== '')
    .join(' ');
}

export interface VisuelsDessines {
  readonly logo?: string;
  readonly signature?: string;
  readonly cachet?: string;
}

/** Each image is drawn only when its switch is on and an image is present. */
export function visuelsDessines(structure: StructureDocument): VisuelsDessines {
  const choisir = (actif: boolean, image: string | undefined) => (actif && image ? image : undefined);
  const logo = choisir(structure.afficherLogo, structure.logoDataUrl);
  const signature = choisir(structure.apposerSignature, structure.signatureDataUrl);
  const cachet = choisir(structure.apposerCachet, structure.cachetDataUrl);
  return {
    ...(logo ? { logo } : {}),
    ...(signature ? { signature } : {}),
    ...(cachet ? { cachet } : {}),
  };
}

/** Title of a module's summary state. */
export function titreEtat(module: { readonly nom: string }): string {
  return `État — ${module.nom}`;
}

/** Capitals with accents kept: "État" becomes "ÉTAT". */
export function titreMajuscules(titre: string): string {
  return titre.toLocaleUpperCase('fr-FR');
}

/** The header's right column: the notes, the reference when there is one, the date. */
export function lignesMentions(description: DescriptionDocument): string[] {
  const lignes: string[] = [];
  if (description.structure.mentionsDroite.trim() !== '') lignes.push(description.structure.mentionsDroite);
  if (description.reference) lignes.push(`Réf. : ${description.reference}`);
  lignes.push(`Date : ${description.dateDocument}`);
  return lignes;
}

/** The column widths when they fit the headers; otherwise undefined (equal shares). */
export function largeursValides(description: DescriptionDocument): readonly string[] | undefined {
  const largeurs = description.largeursColonnes;
  return largeurs && largeurs.length === description.entetes.length ? largeurs : undefined;
}

/** Alignment of a body cell: its own, else its column's, else left. */
export function alignementCorps(
  description: DescriptionDocument,
  ligne: number,
  colonne: number,
): AlignementH {
  return description.alignementsCellules?.[ligne]?.[colonne]?.h ?? description.alignements[colonne] ?? 'left';
}

export function alignementEntete(description: DescriptionDocument, colonne: number): AlignementH {
  return description.alignementsEntetes?.[colonne]?.h ?? description.alignements[colonne] ?? 'left';
}

export function densiteDe(description: DescriptionDocument): Densite {
  const d = description.densiteTableau;
  return d === 'compact' || d === 'confort' ? d : 'normal';
}
