import type { DefinitionChamp, DefinitionModule } from '../definition';

/**
 * The field a column key names. A key the module does not define still gets a column, read as plain
 * optional text, so that a definition slip shows as raw values rather than breaking a list or a document.
 */
export function champColonne(module: DefinitionModule, cle: string): DefinitionChamp {
  return (
    module.champs.find((c) => c.cle === cle) ?? {
      cle,
      libelle: cle,
      type: 'texte',
      obligatoire: false,
      court: false,
    }
  );
}
