// The help screen's content generated from the module definitions: its tabs and, per module, its guide.
import type { DefinitionModule } from '../definition';

export const ONGLET_DEMARRAGE = 'demarrage';

export interface OngletAide {
  /** "demarrage" or a module id. */
  readonly id: string;
  readonly libelle: string;
  readonly icone?: string;
}

export function ongletsAide(modules: readonly DefinitionModule[]): readonly OngletAide[] {
  return [
    { id: ONGLET_DEMARRAGE, libelle: 'Prise en main' },
    ...modules.map((m) => ({ id: m.id, libelle: m.nomCourt || m.nom, icone: m.icone })),
  ];
}

/** Step 2's labels: the required fields in definition order, else the first four fields. */
export function champsAGuider(module: DefinitionModule): readonly string[] {
  const obligatoires = module.champs.filter((c) => c.obligatoire);
  return (obligatoires.length > 0 ? obligatoires : module.champs.slice(0, 4)).map((c) => c.libelle);
}

export function documentAssocie(module: DefinitionModule): string {
  return module.documents[0]?.nom ?? 'Document A4';
}
