// The alignment settings of every module in the page's local storage. Storage that cannot be read or written
// is ignored: the defaults apply and choices are simply not remembered.
import {
  CLE_STOCKAGE_ALIGNEMENT,
  lireReglagesStockes,
  REGLAGES_PAR_DEFAUT,
  type ReglagesAlignement,
} from '../../../engine/alignement-table';

function lireTout(): Record<string, ReglagesAlignement> {
  try {
    return lireReglagesStockes(window.localStorage.getItem(CLE_STOCKAGE_ALIGNEMENT));
  } catch {
    return {};
  }
}

export function lireReglagesAlignement(moduleId: string): ReglagesAlignement {
  const tous = lireTout();
  return Object.hasOwn(tous, moduleId) ? (tous[moduleId] ?? REGLAGES_PAR_DEFAUT) : REGLAGES_PAR_DEFAUT;
}

export function enregistrerReglagesAlignement(moduleId: string, reglages: ReglagesAlignement): void {
  const tous = Object.fromEntries([
    ...Object.entries(lireTout()).filter(([id]) => id !== moduleId),
    [moduleId, reglages],
  ]);
  try {
    window.localStorage.setItem(CLE_STOCKAGE_ALIGNEMENT, JSON.stringify(tous));
  } catch {
    // Storage full or refused: the choice stays in effect until the module is left.
  }
}
