// The creation form's draft in the page's local storage. Storage that cannot be read or written (disabled,
// full) is ignored without a message: the draft is a convenience, never a condition of saving.
import type { DefinitionModule } from '../../../definition';
import { cleBrouillon, lireBrouillon, type ValeursFormulaire } from '../../../engine/formulaire-valeurs';

export function chargerBrouillon(
  module: DefinitionModule,
  formation: boolean,
): ValeursFormulaire | undefined {
  try {
    return lireBrouillon(module, window.localStorage.getItem(cleBrouillon(module.id, formation)));
  } catch {
    return undefined;
  }
}

export function sauverBrouillon(moduleId: string, formation: boolean, valeurs: ValeursFormulaire): void {
  try {
    window.localStorage.setItem(cleBrouillon(moduleId, formation), JSON.stringify(valeurs));
  } catch {
    // Not remembered; the form itself keeps the values.
  }
}

export function effacerBrouillon(moduleId: string, formation: boolean): void {
  try {
    window.localStorage.removeItem(cleBrouillon(moduleId, formation));
  } catch {
    // Nothing to do: an unreadable draft already counts as none.
  }
}
