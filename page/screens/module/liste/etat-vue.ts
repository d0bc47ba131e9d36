// Per-module list state kept for the page's lifetime (a page reload forgets it): search, filter, sort and scroll
// position, plus the selection while the list is left for the form or the record sheet.
import type { DefinitionModule, SensTri } from '../../../definition';
import { FILTRE_TOUS } from '../../../engine/liste-recherche';

export interface EtatVueModule {
  readonly recherche: string;
  readonly filtreStatut: string;
  readonly triColonne: string;
  readonly triSens: SensTri;
  readonly scrollY: number;
}

const etats = new Map<string, EtatVueModule>();
const selections = new Map<string, ReadonlySet<string>>();

export function etatVueParDefaut(module: DefinitionModule): EtatVueModule {
  return {
    recherche: '',
    filtreStatut: FILTRE_TOUS,
    triColonne: module.triDefaut?.colonne ?? '',
    triSens: module.triDefaut?.sens ?? 'desc',
    scrollY: 0,
  };
}

export function etatVueModule(module: DefinitionModule): EtatVueModule {
  return etats.get(module.id) ?? etatVueParDefaut(module);
}

export function enregistrerEtatVue(module: DefinitionModule, changement: Partial<EtatVueModule>): void {
  etats.set(module.id, { ...etatVueModule(module), ...changement });
}

export function selectionGardee(moduleId: string): ReadonlySet<string> {
  return selections.get(moduleId) ?? new Set();
}

export function garderSelection(moduleId: string, selection: ReadonlySet<string>): void {
  selections.set(moduleId, selection);
}
