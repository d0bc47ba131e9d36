// Content of the record sheet: its heading and one item per field of the definition.
import { estAffichageMontant } from '../definition';
import type { DefinitionModule, ValeursEnregistrement } from '../definition';
import { afficherMontant, texteValeurAffichee } from './nombres';
import { presenterChamp } from './presentation-champ';
import { avecUnite, uniteOmise } from './unite-champ';

export interface ElementFiche {
  readonly cle: string;
  readonly terme: string;
  readonly valeur: string;
  /** The value is the record's status and shows as a badge. */
  readonly estStatut: boolean;
  readonly pleineLargeur: boolean;
}

export const VALEUR_ABSENTE = '—';
const LONGUEUR_DEMI_LIGNE = 26;

function estAbsent(valeur: unknown): boolean {
  return valeur === undefined || valeur === null || valeur === '';
}

/** "Fiche {objet} — {first column's value, or the first 8 characters of the id}". */
export function titreFiche(module: DefinitionModule, enregistrement: ValeursEnregistrement): string {
  const premiere = module.colonnes[0];
  const valeur = premiere === undefined ? undefined : enregistrement[premiere];
  const nom = estAbsent(valeur) ? String(enregistrement['id'] ?? '').slice(0, 8) : String(valeur);
  return `Fiche ${module.objetCentral} — ${nom}`;
}

export function elementsFiche(
  module: DefinitionModule,
  enregistrement: ValeursEnregistrement,
  devise: string,
): ElementFiche[] {
  return module.champs.map((champ) => {
    const brut = enregistrement[champ.cle];
    const terme = presenterChamp(champ, devise).label;
    let valeur: string;
    if (estAbsent(brut)) valeur = VALEUR_ABSENTE;
    else if (estAffichageMontant(champ)) valeur = afficherMontant(brut, devise);
    // A unit the short term leaves out ("Durée réelle" for "Durée réelle (min)") goes with the value.
    else valeur = avecUnite(texteValeurAffichee(champ.type, brut), uniteOmise(champ, terme));
    return {
      cle: champ.cle,
      terme,
      valeur,
      estStatut: champ.type === 'statut' && valeur !== VALEUR_ABSENTE,
      pleineLargeur: champ.type === 'textarea' || valeur.length > LONGUEUR_DEMI_LIGNE,
    };
  });
}
