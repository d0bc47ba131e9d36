// Indicator cards of a module, computed from the definition's formulas over a list of records.
import type { DefinitionModule, ValeursEnregistrement } from '../definition';

export interface ValeurIndicateur {
  readonly libelle: string;
  readonly valeur: number;
  readonly estMontant: boolean;
  readonly unite: string | undefined;
}

export function calculerIndicateurs(
  module: DefinitionModule,
  enregistrements: readonly ValeursEnregistrement[],
): ValeurIndicateur[] {
  return module.indicateurs.map((indicateur) => ({
    libelle: indicateur.libelle,
    valeur: indicateur.formule(enregistrements),
    estMontant: indicateur.estMontant,
    unite: indicateur.unite,
  }));
}
