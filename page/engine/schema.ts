// Name and schema of the page database, derived from the application definition.
import type { DefinitionModule } from '../definition';

/** "dorven_" followed by the package identifier with every non-alphanumeric ASCII character turned to "_". */
export function nomBase(identifiantPaquet: string): string {
  return `dorven_${identifiantPaquet.replace(/[^A-Za-z0-9]/g, '_')}`;
}

/** Primary key, envelope indexes, then the module's first four list columns (empty and repeated ones dropped). */
export function colonnesIndexModule(module: DefinitionModule): string[] {
  const colonnes = ['id', 'cree_le', 'est_exemple', 'est_formation', ...module.colonnes.slice(0, 4)];
  return colonnes.filter((c, i) => c !== '' && colonnes.indexOf(c) === i);
}

/** Schema version 1: one entry per table, the inbound primary key first, then the secondary indexes. */
export function schemaBase(modules: readonly DefinitionModule[]): Record<string, string> {
  const schema: Record<string, string> = {
    comptes: 'id, identifiant, role, actif',
    parametres: 'cle',
    journal: 'id, horodatage, action, cible',
    meta: 'cle',
    formation: 'id, apprenant_id, module_id, etat',
  };
  for (const module of modules) schema[module.table] = colonnesIndexModule(module).join(', ');
  return schema;
}
