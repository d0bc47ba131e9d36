// The three builders of a module's documents: the record sheet, the summary state and the blank field form.
// Pure: the module, the identity, the alignment settings and today's date are passed in.
import type { DefinitionChamp, DefinitionModule, ValeursEnregistrement } from '../definition';
import { estAffichageMontant, moduleParId } from '../definition';
import { champColonne } from '../engine/champ-colonne';
import {
  alignementCellule,
  cleCellule,
  ID_ENTETE,
  idsAvecReglageCellule,
  REGLAGES_PAR_DEFAUT,
  type ReglagesAlignement,
} from '../engine/alignement-table';
import {
  PARAMETRES_PAGE,
  type DescriptionDocument,
  type Orientation,
  type StructureDocument,
} from './modele';
export { titreEtat } from './modele';
import { dateLocale, estAbsent, texteCellule, texteMontant, textePlain, valeurNumerique } from './valeurs';

export const VALEUR_VIDE_FICHE = '—';

export interface ContexteDocument {
  readonly module: DefinitionModule;
  readonly structure: StructureDocument;
  readonly reglages?: ReglagesAlignement;
  /** Currency label of amounts; the identity's when absent. */
  readonly devise?: string;
  readonly aujourdhui: Date;
}

export type TypeDocument = 'fiche' | 'liste';

/** The first list column's value; the id's first 8 characters when absent; none when empty. */
function referenceDe(module: DefinitionModule, enregistrement: ValeursEnregistrement): string | undefined {
  const premiere = module.colonnes[0];
  const valeur = premiere === undefined ? undefined : enregistrement[premiere];
  const texte = estAbsent(valeur) ? String(enregistrement['id'] ?? '').slice(0, 8) : String(valeur).trim();
  return texte === '' ? undefined : texte;
}

function ficheIndividuelle(
  enregistrement: ValeursEnregistrement,
  titre: string,
  orientation: Orientation,
  ctx: ContexteDocument,
): DescriptionDocument {
  const devise = ctx.devise ?? ctx.structure.devise;
  const paires = ctx.module.champs.map((champ): [string, string] => {
    const texte = texteCellule(champ, enregistrement[champ.cle], devise);
    return [champ.libelle, texte === '' ? VALEUR_VIDE_FICHE : texte];
  });
  const reference = referenceDe(ctx.module, enregistrement);
  const commun = {
    titre,
    ...(reference !== undefined ? { reference } : {}),
    dateDocument: dateLocale(ctx.aujourdhui),
    structure: ctx.structure,
    densiteTableau: 'normal' as const,
    signable: true,
    orientation,
  };
  if (orientation === 'portrait') {
    return {
      ...commun,
      entetes: ['Rubrique', 'Information enregistrée'],
      lignes: paires,
      alignements: ['left', 'left'],
      largeursColonnes: ['34%', '66%'],
    };
  }
  const moitie = Math.ceil(paires.length / 2);
  const gauche = paires.slice(0, moitie);
  const droite = paires.slice(moitie);
  return {
    ...commun,
    entetes: ['Rubrique', 'Information', 'Rubrique', 'Information'],
    lignes: gauche.map((paire, i) => [...paire, ...(droite[i] ?? ['', ''])]),
    alignements: ['left', 'left', 'left', 'left'],
    largeursColonnes: ['19%', '31%', '19%', '31%'],
  };
}

/** The list columns, completed in landscape by the next fields that are not text areas, cut to the maximum. */
export function colonnesEtat(module: DefinitionModule, orientation: Orientation): DefinitionChamp[] {
  const max = PARAMETRES_PAGE[orientation].maxColonnes;
  const cles = [...module.colonnes];
  if (orientation === 'landscape') {
    for (const champ of module.champs) {
      if (cles.length >= max) break;
      if (champ.type !== 'textarea' && !cles.includes(champ.cle)) cles.push(champ.cle);
    }
  }
  return cles.slice(0, max).map((cle) => champColonne(module, cle));
}

function etatRecapitulatif(
  enregistrements: readonly ValeursEnregistrement[],
  titre: string,
  orientation: Orientation,
  ctx: ContexteDocument,
): DescriptionDocument {
  const devise = ctx.devise ?? ctx.structure.devise;
  const reglages = ctx.reglages ?? REGLAGES_PAR_DEFAUT;
  const colonnes = colonnesEtat(ctx.module, orientation);
  const alignementsEntetes = colonnes.map((c) => alignementCellule(reglages, ID_ENTETE, c.cle, c.type));
  // A cell without a setting of its own shares its column's alignment, and a record without any shares the
  // whole row: a state of thousands of records stays quick to build, to copy to the PDF worker and to preview.
  const alignementsColonnes = colonnes.map((c) => alignementCellule(reglages, '', c.cle, c.type));
  const idsRegles = idsAvecReglageCellule(reglages);
  const alignementsLigne = (id: string) =>
    idsRegles.has(id)
      ? colonnes.map((c, i) =>
          Object.hasOwn(reglages.cellules, cleCellule(id, c.cle))
            ? alignementCellule(reglages, id, c.cle, c.type)
            : (alignementsColonnes[i] ?? alignementCellule(reglages, id, c.cle, c.type)),
        )
      : alignementsColonnes;
  const montants = colonnes.map((c) => estAffichageMontant(c));
  // The kind of each column is settled once, not once per cell.
  const cellules = colonnes.map((c, i) =>
    montants[i]
      ? (e: ValeursEnregistrement) => texteMontant(e[c.cle], devise)
      : (e: ValeursEnregistrement) => textePlain(c, e[c.cle]).trim(),
  );
  const avecTotaux = montants.some(Boolean) && enregistrements.length >= 2;
  const unique = enregistrements.length === 1 ? enregistrements[0] : undefined;
  const reference = unique ? referenceDe(ctx.module, unique) : undefined;
  return {
    titre,
    ...(reference !== undefined ? { reference } : {}),
    dateDocument: dateLocale(ctx.aujourdhui),
    structure: ctx.structure,
    entetes: colonnes.map((c) => c.libelle || c.cle),
    lignes: enregistrements.map((e) => cellules.map((ecrire) => ecrire(e))),
    ...(avecTotaux
      ? {
          ligneTotaux: colonnes.map((c, i) => {
            if (i === 0) return `TOTAL (${enregistrements.length})`;
            if (!montants[i]) return '';
            const somme = enregistrements.reduce((total, e) => total + valeurNumerique(e[c.cle]), 0);
            return texteCellule(c, somme, devise);
          }),
        }
      : {}),
    alignements: alignementsEntetes.map((a) => a.h),
    alignementsEntetes,
    alignementsCellules: enregistrements.map((e) => alignementsLigne(String(e['id'] ?? ''))),
    densiteTableau: reglages.densiteGlobale,
    signable: true,
    orientation,
  };
}

/** A record sheet for `typeDocument` "fiche" with exactly one record; a summary state otherwise. */
export function construireDocument(
  enregistrements: readonly ValeursEnregistrement[],
  titre: string,
  orientation: Orientation,
  typeDocument: TypeDocument,
  ctx: ContexteDocument,
): DescriptionDocument {
  const seul = enregistrements[0];
  if (typeDocument === 'fiche' && enregistrements.length === 1 && seul)
    return ficheIndividuelle(seul, titre, orientation, ctx);
  return etatRecapitulatif(enregistrements, titre, orientation, ctx);
}

/**
 * A document to build where it is rendered: plain data that a worker can receive (the module, whose computed
 * fields are functions, is named by its id), so a long state is not built on the page's thread first.
 */
export interface DemandeDocument extends Omit<ContexteDocument, 'module'> {
  readonly moduleId: string;
  readonly enregistrements: readonly ValeursEnregistrement[];
  readonly titre: string;
  readonly orientation: Orientation;
  readonly typeDocument: TypeDocument;
}

export function demandeDocument(
  enregistrements: readonly ValeursEnregistrement[],
  titre: string,
  orientation: Orientation,
  typeDocument: TypeDocument,
  { module, ...ctx }: ContexteDocument,
): DemandeDocument {
  return { ...ctx, moduleId: module.id, enregistrements, titre, orientation, typeDocument };
}

export function construireDemande({
  moduleId,
  enregistrements,
  titre,
  orientation,
  typeDocument,
  ...ctx
}: DemandeDocument): DescriptionDocument {
  const module = moduleParId(moduleId);
  if (!module) throw new Error(`Module inconnu : ${moduleId}`);
  return construireDocument(enregistrements, titre, orientation, typeDocument, { ...ctx, module });
}

/** The blank form filled by hand where no screen is at hand, then ticked once entered. */
export function construireFicheVierge(
  module: DefinitionModule,
  structure: StructureDocument,
  orientation: Orientation,
  aujourdhui: Date,
): DescriptionDocument {
  const parametres = PARAMETRES_PAGE[orientation];
  const champs = module.champs.filter((c) => c.type !== 'calcule').slice(0, parametres.maxChampsVierge);
  const entetes = ['Repère', ...champs.map((c) => c.libelle), 'Reporté', 'Réf. app'];
  return {
    titre: `Fiche de saisie vierge — ${module.nom}`,
    dateDocument: dateLocale(aujourdhui),
    structure,
    entetes,
    lignes: Array.from({ length: parametres.lignesVierge }, (_, i) => [
      String(i + 1),
      ...champs.map(() => ''),
      '[ ]',
      '',
    ]),
    alignements: entetes.map(() => 'left'),
    densiteTableau: 'normal',
    signable: false,
    orientation,
  };
}

export function nomFicheVierge(module: DefinitionModule, orientation: Orientation): string {
  return `fiche-vierge-${module.id}-${orientation}.pdf`;
}
