// The one constant application definition: the application's identity and its five registers, in order.
import { MODULE_PROGRAMME } from './programme';
import { MODULE_REVISIONS } from './revisions';
import { MODULE_ANNALES } from './annales';
import { MODULE_CONVOCATIONS } from './convocations';
import { MODULE_BUDGET } from './budget';
import type { DefinitionModule } from './types';

export type {
  DefinitionApplication,
  DefinitionChamp,
  DefinitionModule,
  DocumentModule,
  FormuleCalcul,
  Indicateur,
  RegleAuto,
  SensTri,
  TypeChamp,
  ValeursEnregistrement,
} from './types';
export { APPLICATION } from './application';
export { STATUT_ANNULE, codeReference, dateDuJour, estEntree, resteAPayer, valeurAuto } from './formules';
export { aSuffixeDevise, estAffichageMontant } from './montants';

export const MODULES: readonly DefinitionModule[] = [
  MODULE_PROGRAMME,
  MODULE_REVISIONS,
  MODULE_ANNALES,
  MODULE_CONVOCATIONS,
  MODULE_BUDGET,
];

/** The module whose table has this name, or undefined for any table the definition does not declare. */
export function moduleParTable(table: string): DefinitionModule | undefined {
  return MODULES.find((m) => m.table === table);
}

export function moduleParId(id: string): DefinitionModule | undefined {
  return MODULES.find((m) => m.id === id);
}
