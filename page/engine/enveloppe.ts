// Pure rules of the record envelope: identifiers of a write and the record it produces.
import type { DefinitionModule, ValeursEnregistrement } from '../definition';
import type { Enregistrement } from './types';

/** A carried identifier, as text, when it is present and not empty. */
function identifiantPorte(valeur: unknown): string | undefined {
  if (valeur === undefined || valeur === null) return undefined;
  const texte = String(valeur);
  return texte === '' ? undefined : texte;
}

export interface IdentifiantsEcriture {
  readonly id: string;
  readonly opUuid: string;
}

export function identifiantsEcriture(
  valeurs: ValeursEnregistrement,
  nouvelUuid: () => string,
): IdentifiantsEcriture {
  return {
    id: identifiantPorte(valeurs['id']) ?? nouvelUuid(),
    opUuid: identifiantPorte(valeurs['op_uuid']) ?? nouvelUuid(),
  };
}

function versionStockee(stocke: Enregistrement | undefined): number {
  const version = Number(stocke?.version_enregistrement);
  return Number.isInteger(version) && version >= 1 ? version : 0;
}

/**
 * The record a write stores: the stored keys, overlaid by the given values, overlaid by the envelope. A version
 * or creation time carried in the values is ignored.
 */
export function construireEnregistrement(
  stocke: Enregistrement | undefined,
  valeurs: ValeursEnregistrement,
  ecriture: IdentifiantsEcriture & { readonly maintenant: string; readonly formation: boolean },
): Enregistrement {
  const creeLe = stocke?.cree_le;
  return {
    ...stocke,
    ...valeurs,
    id: ecriture.id,
    op_uuid: ecriture.opUuid,
    version_enregistrement: versionStockee(stocke) + 1,
    cree_le: typeof creeLe === 'string' && creeLe !== '' ? creeLe : ecriture.maintenant,
    modifie_le: ecriture.maintenant,
    est_formation: ecriture.formation,
  };
}

/** The values with every computed field of the module recomputed from them. */
export function completerCalcules(
  module: DefinitionModule,
  valeurs: ValeursEnregistrement,
): Record<string, unknown> {
  const complet: Record<string, unknown> = { ...valeurs };
  for (const champ of module.champs) {
    if (champ.type === 'calcule' && champ.calcule) complet[champ.cle] = champ.calcule(complet);
  }
  return complet;
}
