import { aSuffixeDevise } from '../definition';
import type { DefinitionChamp } from '../definition';

// How a field presents itself in forms: a label short enough for a form row, with the currency when the field
// holds money, plus placeholder, hint and tooltip texts derived from the full label.

export interface PresentationChamp {
  label: string;
  labelComplet: string;
  placeholder: string;
  hint: string;
  tooltip: string;
  largeurEmEstimee: number;
  compatibleDemiColonne: boolean;
}

// Word boundaries that count accented letters as letters (the built-in \b only knows ASCII).
const D = '(?<![\\p{L}\\p{N}_])';
const F = '(?![\\p{L}\\p{N}_])';

function regle(motif: string, remplacement: string, casse = true): [RegExp, string] {
  return [new RegExp(motif, casse ? 'giu' : 'gu'), remplacement];
}

// Applied in order: later rules see the text already rewritten by earlier ones.
const REGLES_RACCOURCI: readonly [RegExp, string][] = [
  regle('\\s*\\([^)]*(?:FCFA|XAF|XOF|CDF|USD|EUR|F\\s*CFA)[^)]*\\)', ''),
  regle('\\s*\\([^)]*\\)', '', false),
  regle(`${D}Num[ée]ro\\s+d['’]`, 'N° '),
  regle(`${D}Num[ée]ro\\s+de\\s+la\\s+`, 'N° '),
  regle(`${D}Num[ée]ro\\s+du\\s+`, 'N° '),
  regle(`${D}Num[ée]ro\\s+de\\s+`, 'N° '),
  regle(`${D}Num[ée]ro\\s+`, 'N° '),
  regle(`${D}Date\\s+d['’]expiration\\s+(?:de\\s+l['’]|de\\s+la\\s+|du\\s+)?`, 'Fin '),
  regle(`${D}Date\\s+de\\s+mise\\s+en\\s+`, 'Date '),
  regle(`${D}Date\\s+pr[ée]vue\\s+de\\s+`, 'Date '),
  regle(`${D}Montant\\s+total\\s+`, 'Total '),
  regle(`${D}Montant\\s+restant\\s+[àa]\\s+`, 'Reste à '),
  regle(`${D}Montant\\s+du\\s+`, ''),
  regle(`${D}Montant\\s+de\\s+la\\s+`, ''),
  regle(`${D}Montant\\s+des\\s+`, ''),
  regle(`${D}Quantit[ée]\\s+totale\\s+`, 'Qté '),
  regle(`${D}Nombre\\s+total\\s+de\\s+`, 'Nb '),
  regle(`${D}Nombre\\s+de\\s+`, 'Nb '),
  regle(`${D}R[ée]f[ée]rence\\s+(?:du\\s+|de\\s+la\\s+|d['’])?`, 'Réf. '),
  regle(`${D}r[ée]capitulative\\s+`, ''),
  regle(`${D}d[ée]ductibles\\s+admises${F}`, 'déductibles'),
  regle(`${D}r[ée]elle\\s+du\\s+`, ''),
  regle(`${D}calcul[ée]e?${F}`, ''),
  regle(`${D}actuellement\\s+`, ''),
  regle(`${D}concern[ée]e?s?${F}`, ''),
  regle(`${D}officielle?${F}`, ''),
  regle(`${D}constat[ée]e?s?${F}`, ''),
  regle(`${D}enregistr[ée]e?s?${F}`, ''),
  regle('\\s{2,}', ' ', false),
];

const DEVISE_ENTRE_PARENTHESES = /\(\s*(?:FCFA|XAF|XOF|CDF|USD|EUR|F\s*CFA)\s*\)/giu;
const PARENTHESE_AVEC_DEVISE = /\([^)]*(?:FCFA|XAF|XOF|CDF)[^)]*\)/giu;
const MOT_FINAL_FAIBLE = /\s+(?:de|du|des|la|le|les|d'|l'|et|ou|en|à|pour)$/iu;
const NOTES_SANS_AIDE = new Set(['fcfa', 'xaf', 'xof', 'cdf', 'auto']);
const TYPES_DEMI_COLONNE = new Set(['date', 'montant', 'entier', 'decimal', 'calcule', 'statut']);

const LONGUEUR_SANS_PONCTUATION = 24;
const LONGUEUR_MAX = 22;
const LONGUEUR_MIN_RECONSTRUITE = 6;
const LONGUEUR_MIN_UTILE = 5;
const LARGEUR_MAX_DEMI_COLONNE = 8.6;
const LONGUEUR_MAX_OPTION_DEMI_COLONNE = 20;

export const PLACEHOLDER_TELEPHONE = 'Ex. +242 06 123 45 67';

function echapper(texte: string): string {
  return texte.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

function capitaliser(texte: string): string {
  return texte.charAt(0).toUpperCase() + texte.slice(1);
}

/** Keeps whole words from the start until the text would pass 22 characters. */
function couperParMots(texte: string): string {
  const mots = texte.split(/\s+/);
  let resultat = mots[0] ?? '';
  for (const mot of mots.slice(1)) {
    const suite = `${resultat} ${mot}`;
    if (suite.length > LONGUEUR_MAX && resultat.length >= LONGUEUR_MIN_RECONSTRUITE) break;
    resultat = suite;
  }
  return resultat;
}

function raccourcir(texte: string): string {
  let court = REGLES_RACCOURCI.reduce((t, [motif, remplacement]) => t.replace(motif, remplacement), texte);
  const ponctuation = court.search(/[,;:]/);
  if (ponctuation >= 0 && court.length > LONGUEUR_SANS_PONCTUATION) court = court.slice(0, ponctuation);
  court = capitaliser(court.trim());
  if (court.length > LONGUEUR_MAX) {
    const reconstruit = couperParMots(court);
    if (reconstruit.length >= LONGUEUR_MIN_UTILE) court = reconstruit.replace(MOT_FINAL_FAIBLE, '');
  }
  return court;
}

function retirerDevises(texte: string, devise: string): string {
  const deviseEnCours = new RegExp(`\\(\\s*${echapper(devise)}\\s*\\)`, 'giu');
  return texte
    .replace(deviseEnCours, '')
    .replace(DEVISE_ENTRE_PARENTHESES, '')
    .replace(PARENTHESE_AVEC_DEVISE, '')
    .replace(/\s+/g, ' ')
    .trim();
}

function largeurCaractere(c: string): number {
  if ('MW@#%'.includes(c)) return 0.92;
  if (/^[A-ZÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ]$/.test(c)) return 0.68;
  if (c === 'm' || c === 'w') return 0.78;
  if ("il1!.,;:'’|()[] ".includes(c)) return 0.32;
  if ('frtj-/'.includes(c)) return 0.42;
  return 0.56;
}

/** Estimated width of a label in em, from coarse classes of character widths. */
export function estimerLargeurEm(texte: string): number {
  const somme = [...texte].reduce((total, c) => total + largeurCaractere(c), 0);
  return Math.round(somme * 100) / 100;
}

export function estCleTelephone(cle: string): boolean {
  const bas = cle.toLowerCase();
  return bas.includes('telephone') || bas.includes('tel') || bas.includes('whatsapp');
}

function placeholderDe(champ: DefinitionChamp, courtMinuscule: string): string {
  switch (champ.type) {
    case 'montant':
      return 'Ex. 25 000';
    case 'entier':
      return 'Ex. 1';
    case 'decimal':
      return 'Ex. 10,5';
    case 'textarea':
      return 'Précisions ou notes (facultatif)';
    default:
      return estCleTelephone(champ.cle) ? PLACEHOLDER_TELEPHONE : `Saisir ${courtMinuscule}`;
  }
}

function hintDe(champ: DefinitionChamp, note: string, courtMinuscule: string): string {
  if (note !== '' && !NOTES_SANS_AIDE.has(note.toLowerCase())) return capitaliser(note);
  switch (champ.type) {
    case 'montant':
      return 'Chiffres uniquement (espaces auto)';
    case 'calcule':
      return 'Calcul automatique en temps réel';
    case 'select':
    case 'statut':
      return 'Choisir une option';
    case 'textarea':
      return 'Notes facultatives';
    default:
      return `Renseigner : ${courtMinuscule}`;
  }
}

function estCompatibleDemiColonne(champ: DefinitionChamp, largeur: number): boolean {
  if (champ.type === 'reference' || champ.type === 'textarea' || largeur > LARGEUR_MAX_DEMI_COLONNE)
    return false;
  if (TYPES_DEMI_COLONNE.has(champ.type)) return true;
  if (champ.type === 'select') {
    return (champ.options ?? []).every((o) => o.length <= LONGUEUR_MAX_OPTION_DEMI_COLONNE);
  }
  return champ.type === 'texte' && champ.court;
}

export function presenterChamp(champ: DefinitionChamp, devise = 'FCFA'): PresentationChamp {
  const deviseAffichee = devise || 'FCFA';
  const labelComplet = champ.libelle?.trim() || champ.cle;
  const note = /\(([^)]*)\)/.exec(labelComplet)?.[1]?.trim() ?? '';
  const sansDevise = labelComplet.replace(DEVISE_ENTRE_PARENTHESES, '');
  const court = retirerDevises(raccourcir(sansDevise) || sansDevise, deviseAffichee);
  const label = aSuffixeDevise(champ) ? `${court} (${deviseAffichee})` : court;
  const largeurEmEstimee = estimerLargeurEm(champ.obligatoire ? `${label} *` : label);
  const courtMinuscule = court.toLowerCase();
  const hint = hintDe(champ, note, courtMinuscule);
  return {
    label,
    labelComplet,
    placeholder: placeholderDe(champ, courtMinuscule),
    hint,
    tooltip: `${labelComplet} — ${hint}`,
    largeurEmEstimee,
    compatibleDemiColonne: estCompatibleDemiColonne(champ, largeurEmEstimee),
  };
}
