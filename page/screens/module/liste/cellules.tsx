// Pieces shared by the two list tables: the columns, a cell's value, the status badge and the alignment target.
import type { CSSProperties } from 'react';
import type { DefinitionChamp, DefinitionModule } from '../../../definition';
import { estAffichageMontant } from '../../../definition';
import { champColonne } from '../../../engine/champ-colonne';
import { REMPLISSAGE_DENSITE, type AlignementEffectif } from '../../../engine/alignement-table';
import { couleurBadge } from '../../../engine/badge-statut';
import { afficherMontant } from '../../../engine/nombres';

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
  return <>{texteValeur(valeur)}</>;
}
