// The registers the objective reads, found through the definition, and the records of them that count.
import { STATUT_ANNULE, moduleParId, type DefinitionModule, type ValeursEnregistrement } from '../definition';

function registre(id: string): DefinitionModule {
  const module = moduleParId(id);
  if (!module) throw new Error(`Module absent de la définition : ${id}`);
  return module;
}

export const REGISTRE_MATIERES = registre('module1');
export const REGISTRE_REVISIONS = registre('module2');
export const REGISTRE_NOTES = registre('module3');
export const REGISTRE_EPREUVES = registre('module4');

/** Tables by name, as the local database or the owner's snapshot hands them over. */
export type TablesObjectif = Readonly<Record<string, readonly ValeursEnregistrement[] | undefined>>;

/** Training records never count, and neither do cancelled ones. */
export function compte(enregistrement: ValeursEnregistrement): boolean {
  return enregistrement['est_formation'] !== true && enregistrement['statut'] !== STATUT_ANNULE;
}

export function enregistrementsComptes(
  tables: TablesObjectif,
  module: DefinitionModule,
): ValeursEnregistrement[] {
  return (tables[module.table] ?? []).filter(compte);
}

/** Text of a field, trimmed; missing values read as the empty text. */
export function texteChamp(enregistrement: ValeursEnregistrement, cle: string): string {
  const valeur = enregistrement[cle];
  return valeur === undefined || valeur === null ? '' : String(valeur).trim();
}

/** How the user knows the record: its first list column (its reference code), else its id. */
export function referenceEnregistrement(
  enregistrement: ValeursEnregistrement,
  module: DefinitionModule,
): string {
  const premiere = module.colonnes[0];
  return (premiere && texteChamp(enregistrement, premiere)) || texteChamp(enregistrement, 'id');
}
