// The compact phone table of a module list: which three columns it shows, their short labels and alignment,
// and the totals of its amount columns.
import type { DefinitionChamp, DefinitionModule } from '../definition';
import { champColonne } from './champ-colonne';
import type { Enregistrement } from './types';

const CLES_MONTANT_MOBILE = [
  'montant',
  'solde',
  'total',
  'verse',
  'attendu',
  'arriere',
  'avance',
  'cout',
  'prix',
  'part_',
];
const CLES_NON_MONTANT_MOBILE = ['moyenne', 'pct'];

/** Shown as an amount (and totalled) on phones: an amount field, or a computed field with a money-like key. */
export function estMontantMobile(champ: Pick<DefinitionChamp, 'cle' | 'type'>): boolean {
  if (champ.type === 'montant') return true;
  if (champ.type !== 'calcule') return false;
  const cle = champ.cle.toLowerCase();
  return (
    CLES_MONTANT_MOBILE.some((m) => cle.includes(m)) && !CLES_NON_MONTANT_MOBILE.some((m) => cle.includes(m))
  );
}

/**
 * The data columns of the phone table, chosen from the list columns: the first column, then the others in
 * order, with the first amount column after the first one kept (replacing the last pick when no place remains)
 * and the status column last.
 */
export function colonnesMobiles(module: DefinitionModule): DefinitionChamp[] {
  const champs = module.colonnes.map((cle) => champColonne(module, cle));
  const [premiere, ...suivantes] = champs;
  if (!premiere) return [];
  const montant = suivantes.find(estMontantMobile);
  const statut = champs.find((c) => c.type === 'statut');
  const places = statut ? 2 : 3;
  const choisies: DefinitionChamp[] = [premiere];
  for (const champ of suivantes) {
    if (choisies.length >= places) break;
    if (champ !== montant && champ !== statut) choisies.push(champ);
  }
  if (montant) {
    if (choisies.length < places) choisies.push(montant);
    else if (choisies.length >= 2) choisies[choisies.length - 1] = montant;
  }
  if (statut && statut !== premiere) choisies.push(statut);
  return choisies;
}

export type AlignementMobile = 'left' | 'center' | 'right';

export function alignementMobile(champ: Pick<DefinitionChamp, 'cle' | 'type'>): AlignementMobile {
  if (estMontantMobile(champ) || champ.type === 'entier' || champ.type === 'decimal') return 'right';
  return champ.type === 'statut' || champ.type === 'date' ? 'center' : 'left';
}

// Tried in order on the label without its parenthesised parts; blanks between words may be several.
const LIBELLES_COURTS: readonly (readonly [RegExp, string])[] = [
  [/^immatriculation/i, 'Véhicule'],
  [/^num[ée]ro|n°/i, 'Réf.'],
  [/^cat[ée]gorie/i, 'Cat.'],
  [/^conducteur/i, 'Conducteur'],
  [/^statut/i, 'Statut'],
  [/^date/i, 'Date'],
  [/^montant\s+réellement\s+versé/i, 'Versé'],
  [/^montant\s+attendu/i, 'Attendu'],
  [/^reste\s+à\s+verser|arri[ée]r/i, 'Arriéré'],
  [/^solde/i, 'Solde'],
  [/^co[ûu]t\s+total/i, 'Coût'],
  [/^montant/i, 'Montant'],
  [/^prix/i, 'Prix'],
];

/** The short header of a phone column. */
export function libelleCourtColonne(libelle: string): string {
  const texte = libelle.replace(/\([^)]*\)/g, '').trim();
  for (const [motif, court] of LIBELLES_COURTS) {
    if (motif.test(texte)) return court;
  }
  if (texte.length <= 13) return texte;
  const premierMot = texte.split(/\s+/)[0] ?? '';
  return premierMot.length >= 4 && premierMot.length <= 13 ? premierMot : texte.slice(0, 12);
}

/** Sum of an amount column over the displayed rows: non-numeric values skipped, rounded to hundredths. */
export function totalColonne(lignes: readonly Enregistrement[], cle: string): number {
  let somme = 0;
  for (const ligne of lignes) {
    const valeur = ligne[cle];
    if (valeur === undefined || valeur === null || valeur === '') continue;
    const n = typeof valeur === 'number' ? valeur : Number(valeur);
    if (Number.isFinite(n)) somme += n;
  }
  return Math.round(somme * 100) / 100;
}
