// The formulas and rules the definition refers to: automatic values on create, the computed field and the
// indicator builders. The clock is always a parameter so each rule stays a plain function of its inputs.
import type {
  DefinitionChamp,
  FormuleCalcul,
  Indicateur,
  RegleAuto,
  TypeChamp,
  ValeursEnregistrement,
} from './types';

/** Status that an imported record may carry and that every sum indicator leaves out. */
export const STATUT_ANNULE = 'Annulée';

function deuxChiffres(n: number): string {
  return String(n).padStart(2, '0');
}

/** Today's local date as "JJ/MM/AAAA". */
export function dateDuJour(maintenant: Date): string {
  const annee = String(maintenant.getFullYear()).padStart(4, '0');
  return `${deuxChiffres(maintenant.getDate())}/${deuxChiffres(maintenant.getMonth() + 1)}/${annee}`;
}

/** Reference code "{prefixe}-{annee}-{chiffres}": local year and the last four digits of the ms clock. */
export function codeReference(prefixe: string, maintenant: Date): string {
  const annee = String(maintenant.getFullYear()).padStart(4, '0');
  const chiffres = String(((maintenant.getTime() % 10000) + 10000) % 10000).padStart(4, '0');
  return `${prefixe}-${annee}-${chiffres}`;
}

export function valeurAuto(regle: RegleAuto, maintenant: Date): string {
  return regle.genre === 'code-reference' ? codeReference(regle.prefixe, maintenant) : dateDuJour(maintenant);
}

/** Operand of a computed field: empty or non-numeric values count as 0. */
function operande(valeur: unknown): number {
  if (valeur === '' || valeur === null || valeur === undefined) return 0;
  const n = typeof valeur === 'number' ? valeur : Number(valeur);
  return Number.isFinite(n) ? n : 0;
}

/** What is still to be paid: never negative, not rounded. */
export const resteAPayer: FormuleCalcul = (valeurs) =>
  Math.max(0, operande(valeurs['montant_attendu']) - operande(valeurs['montant_verse']));

/**
 * Operand of a sum indicator: an empty or missing value counts 0, anything else is converted as is, so a
 * value that is not a number (only imported data can hold one) makes the whole sum a non-number.
 */
function termeSomme(valeur: unknown): number {
  if (valeur === '' || valeur === null || valeur === undefined) return 0;
  return typeof valeur === 'number' ? valeur : Number(valeur);
}

function nonAnnule(enregistrement: ValeursEnregistrement): boolean {
  return enregistrement['statut'] !== STATUT_ANNULE;
}

/** Module 5: a movement is an entry when its direction, lower-cased, contains "entr"; otherwise an exit. */
export function estEntree(enregistrement: ValeursEnregistrement): boolean {
  return String(enregistrement['type_mouvement'] ?? '')
    .toLowerCase()
    .includes('entr');
}

export function indicateurSomme(libelle: string, cle: string): Indicateur {
  return {
    libelle,
    estMontant: true,
    formule: (enregistrements) =>
      enregistrements.filter(nonAnnule).reduce((somme, e) => somme + termeSomme(e[cle]), 0),
  };
}

export function indicateurSommeFiltree(
  libelle: string,
  cle: string,
  garder: (enregistrement: ValeursEnregistrement) => boolean,
): Indicateur {
  return {
    libelle,
    estMontant: true,
    formule: (enregistrements) =>
      enregistrements
        .filter((e) => nonAnnule(e) && garder(e))
        .reduce((somme, e) => somme + termeSomme(e[cle]), 0),
  };
}

/** Entries added, exits subtracted, cancelled records left out. */
export function indicateurSolde(libelle: string, cle: string): Indicateur {
  return {
    libelle,
    estMontant: true,
    formule: (enregistrements) =>
      enregistrements
        .filter(nonAnnule)
        .reduce((solde, e) => (estEntree(e) ? solde + termeSomme(e[cle]) : solde - termeSomme(e[cle])), 0),
  };
}

/** Number of records whose status is exactly the given option (case and accents included). */
export function indicateurStatut(libelle: string, statut: string): Indicateur {
  return {
    libelle,
    estMontant: false,
    formule: (enregistrements) => enregistrements.filter((e) => e['statut'] === statut).length,
  };
}

export function indicateurTotal(libelle: string): Indicateur {
  return { libelle, estMontant: false, formule: (enregistrements) => enregistrements.length };
}

interface ProprietesChamp {
  readonly obligatoire?: boolean;
  readonly court?: boolean;
  readonly options?: readonly string[];
  readonly reference?: string;
  readonly auto?: RegleAuto;
  readonly calcule?: FormuleCalcul;
}

/** Builds a field with the definition's defaults (not required, not short). */
export function champ(
  cle: string,
  libelle: string,
  type: TypeChamp,
  proprietes: ProprietesChamp = {},
): DefinitionChamp {
  return { cle, libelle, type, obligatoire: false, court: false, ...proprietes };
}
