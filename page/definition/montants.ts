// The two money rules shared by lists, record sheets, documents and form labels.
import type { DefinitionChamp } from './types';

const CLES_AFFICHAGE_MONTANT = ['total', 'reste', 'valeur', 'montant', 'cout', 'recette'];
const CLES_SANS_SUFFIXE = ['moyenne', 'pct', 'pourcent'];
const CLES_SUFFIXE = ['montant', 'solde', 'total', 'part_', 'reste', 'arriere', 'avance', 'cout', 'prix'];
// A currency named as a whole word: FCFA, XAF, XOF, CDF, or F and CFA with optional blanks between.
const DEVISE_DANS_LIBELLE = /(?<![\p{L}\p{N}_])(?:F\s*CFA|XAF|XOF|CDF)(?![\p{L}\p{N}_])/iu;

function contientUn(texte: string, morceaux: readonly string[]): boolean {
  const bas = texte.toLowerCase();
  return morceaux.some((m) => bas.includes(m));
}

/** The field's value is shown as an amount (with thousands grouping and the currency). */
export function estAffichageMontant(champ: Pick<DefinitionChamp, 'cle' | 'type'>): boolean {
  if (champ.type === 'montant') return true;
  return champ.type === 'calcule' && contientUn(champ.cle, CLES_AFFICHAGE_MONTANT);
}

/** The field's form label is followed by the currency label in parentheses. */
export function aSuffixeDevise(champ: Pick<DefinitionChamp, 'cle' | 'type' | 'libelle'>): boolean {
  if (champ.type === 'montant') return true;
  if (champ.type !== 'calcule' || contientUn(champ.cle, CLES_SANS_SUFFIXE)) return false;
  return DEVISE_DANS_LIBELLE.test(champ.libelle) || contientUn(champ.cle, CLES_SUFFIXE);
}
