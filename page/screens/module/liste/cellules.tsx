// Pieces shared by the two list tables: the columns, a cell's value, the status badge and the alignment target.
import type { CSSProperties } from 'react';
import type { DefinitionChamp, DefinitionModule } from '../../../definition';
import { estAffichageMontant } from '../../../definition';
import { champColonne } from '../../../engine/champ-colonne';
import { REMPLISSAGE_DENSITE, type AlignementEffectif } from '../../../engine/alignement-table';
import { couleurBadge } from '../../../engine/badge-statut';
import { afficherMontant, texteValeurAffichee } from '../../../engine/nombres';

/** The cell or header column that the alignment tools act on. */
export type CibleAlignement =
  | { readonly genre: 'entete'; readonly cle: string }
  | { readonly genre: 'cellule'; readonly id: string; readonly cle: string };

export type Portee = 'cellule' | 'colonne';

/** The list columns (at most six) with their field definitions; an unknown key reads as text. */
export function colonnesListe(module: DefinitionModule): DefinitionChamp[] {
  return module.colonnes.slice(0, 6).map((cle) => champColonne(module, cle));
}

export function libelleChamp(champ: DefinitionChamp): string {
  return champ.libelle || champ.cle;
}

/**
 * Width class of a wide-table column: the identifying first column, dates and numbers keep to one line and
 * take the width of their content; text wraps so that every column fits the list area.
 */
export function classeColonne(champ: DefinitionChamp, position: number): string {
  if (position === 0) return 'dorven-col-ident';
  switch (champ.type) {
    case 'date':
    case 'entier':
    case 'decimal':
    case 'montant':
    case 'calcule':
      return 'dorven-col-etroite';
    default:
      return estAffichageMontant(champ) ? 'dorven-col-etroite' : 'dorven-col-texte';
  }
}

export function texteValeur(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur);
}

export function styleAlignement(alignement: AlignementEffectif): CSSProperties {
  return {
    textAlign: alignement.h,
    verticalAlign: alignement.v,
    padding: REMPLISSAGE_DENSITE[alignement.pad],
  };
}

export function BadgeStatut({ statut, petit = false }: { statut: unknown; petit?: boolean }) {
  const couleur = couleurBadge(statut);
  const classes = ['dorven-badge', couleur === 'bleu' ? '' : couleur, petit ? 'dorven-badge-petit' : '']
    .filter(Boolean)
    .join(' ');
  return <span className={classes}>{texteValeur(statut)}</span>;
}

/** A wide-table value: a status badge, an amount, or the value as text. */
export function ValeurCellule({
  champ,
  valeur,
  devise,
}: {
  champ: DefinitionChamp;
  valeur: unknown;
  devise: string;
}) {
  if (champ.type === 'statut') return texteValeur(valeur) === '' ? null : <BadgeStatut statut={valeur} />;
  if (estAffichageMontant(champ)) return <>{afficherMontant(valeur, devise)}</>;
  const texte = texteValeurAffichee(champ.type, valeur);
  // A code such as "MAT-BAC-003" would otherwise break at its hyphens when the column narrows.
  if (MOT_COURT.test(texte)) return <span className="dorven-insecable">{texte}</span>;
  return <>{texte}</>;
}

const MOT_COURT = /^\S{1,24}$/;
