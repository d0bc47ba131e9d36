// The muted second line of a phone row: what the row is about, in words, so that rows whose codes look alike
// can be told apart, and the row's mark or amount when none of the three phone columns shows one.
import type { DefinitionChamp, DefinitionModule } from '../definition';
import { estAffichageMontant, moduleParTable } from '../definition';
import { estMontantMobile } from './colonnes-mobiles-liste';
import { libelleEnregistrement } from './libelle-enregistrement';
import { afficherMontant, texteValeurAffichee } from './nombres';
import type { Enregistrement } from './types';
import { avecUnite, uniteOmise } from './unite-champ';

function texte(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur).trim();
}

/** The first free text of a record, other than its first column: a subject's name, a topic, a wording. */
function premierTexte(module: DefinitionModule, e: Enregistrement, exclues: ReadonlySet<string>): string {
  for (const champ of module.champs) {
    if (champ.type !== 'texte' || champ.cle === module.colonnes[0] || exclues.has(champ.cle)) continue;
    const valeur = texte(e[champ.cle]);
    if (valeur !== '') return valeur;
  }
  return '';
}

/** The name of the record a reference field points to, found by its display label among the given lists. */
function nomReference(
  module: DefinitionModule,
  e: Enregistrement,
  references: Readonly<Record<string, readonly Enregistrement[]>>,
): string {
  for (const champ of module.champs) {
    if (champ.type !== 'reference' || !champ.reference) continue;
    const cible = moduleParTable(champ.reference);
    const code = texte(e[champ.cle]);
    if (!cible || code === '') continue;
    const trouve = (references[champ.reference] ?? []).find((r) => libelleEnregistrement(r) === code);
    if (trouve) {
      const nom = premierTexte(cible, trouve, new Set());
      if (nom !== '') return nom;
    }
  }
  return '';
}

function estChiffreCle(champ: DefinitionChamp): boolean {
  return estMontantMobile(champ) || (champ.type === 'decimal' && /\/\s*\d+\s*$/.test(champ.libelle));
}

/** The row's amount, or its mark on a scale ("13,5/20"), when no phone column shows either. */
function chiffreCle(
  module: DefinitionModule,
  e: Enregistrement,
  affichees: readonly DefinitionChamp[],
  devise: string,
): string {
  if (affichees.some(estChiffreCle)) return '';
  const champ = module.champs.find((c) => estAffichageMontant(c) || estChiffreCle(c));
  if (!champ || texte(e[champ.cle]) === '') return '';
  if (estAffichageMontant(champ)) return afficherMontant(e[champ.cle], devise);
  const unite = uniteOmise(champ, '') || '';
  return avecUnite(texteValeurAffichee(champ.type, e[champ.cle]), unite);
}

/**
 * "{figure} · {name}", either part left out when empty; the short figure comes first so a cut never hides it. The name is that of the referenced record (a
 * revision session names its subject), otherwise the record's own first free text not already shown.
 */
export function ligneSecondaireMobile(
  module: DefinitionModule,
  e: Enregistrement,
  affichees: readonly DefinitionChamp[],
  references: Readonly<Record<string, readonly Enregistrement[]>>,
  devise: string,
): string {
  const exclues = new Set(affichees.map((c) => c.cle));
  const nom = nomReference(module, e, references) || premierTexte(module, e, exclues);
  return [chiffreCle(module, e, affichees, devise), nom].filter((t) => t !== '').join(' · ');
}
