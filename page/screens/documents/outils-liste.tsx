// The document tools of a module list: orientation of summary states, preview and blank form.
import type { DefinitionModule } from '../../definition';
import type { Enregistrement } from '../../engine/types';
import type { OutilListe } from '../module/liste/EnteteListe';
import { SelecteurOrientation } from './SelecteurOrientation';
import type { DocumentsModule } from './use-documents-module';

export function outilsDocumentsListe(
  documents: DocumentsModule,
  module: DefinitionModule,
  lignes: readonly Enregistrement[],
): { orientation: OutilListe; apercu: OutilListe; vierge: OutilListe } {
  return {
    orientation: {
      id: 'orientation',
      libelle: 'Orientation',
      onChoisir: () => undefined,
      element: (
        <SelecteurOrientation
          valeur={documents.orientationListe}
          genre="liste"
          compact
          prefixe="orientation-liste"
          onChange={(o) => documents.changerOrientation('liste', o)}
        />
      ),
    },
    apercu: {
      id: 'apercu',
      libelle: 'Aperçu',
      icone: 'apercu',
      testId: `apercu-${module.id}`,
      desactive: lignes.length === 0,
      onChoisir: () => documents.ouvrirApercu(lignes, 'liste'),
    },
    vierge: {
      id: 'fiche-vierge',
      libelle: 'Fiche vierge',
      icone: 'document',
      testId: `fiche-vierge-${module.id}`,
      onChoisir: () => void documents.ficheVierge(),
    },
  };
}
