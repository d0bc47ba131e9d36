// The document buttons of the record screen: WhatsApp summary, orientation, preview, print and PDF.
import type { DefinitionModule } from '../../definition';
import type { Enregistrement } from '../../engine/types';
import { useTelephone } from '../commun/appareil';
import { Icone } from '../commun/Icone';
import { SelecteurOrientation } from './SelecteurOrientation';
import type { DocumentsModule } from './use-documents-module';

interface Props {
  readonly config: DefinitionModule;
  readonly enregistrement: Enregistrement;
  readonly documents: DocumentsModule;
}

export function ActionsDocumentFiche({ config, enregistrement, documents }: Props) {
  // On phone-sized screens the primary button opens the viewer, where saving and sharing are at hand.
  const telephone = useTelephone();
  const cibles = [enregistrement];
  return (
    <div className="dorven-doc-actions-fiche">
      <button type="button" className="dorven-btn" onClick={() => documents.whatsapp(enregistrement)}>
        <Icone nom="partage" taille={18} /> WhatsApp
      </button>
      <SelecteurOrientation
        valeur={documents.orientationFiche}
        genre="fiche"
        compact
        prefixe="orientation-fiche"
        onChange={(o) => documents.changerOrientation('fiche', o)}
      />
      <button type="button" className="dorven-btn" onClick={() => documents.ouvrirApercu(cibles, 'fiche')}>
        <Icone nom="apercu" taille={18} /> Aperçu
      </button>
      <button
        type="button"
        className="dorven-btn"
        data-testid={`imprimer-${config.id}`}
        onClick={() => documents.imprimer(cibles, 'fiche')}
      >
        <Icone nom="imprimer" taille={18} /> Imprimer
      </button>
      <button
        type="button"
        className="dorven-btn primaire"
        data-testid={`pdf-${config.id}`}
        onClick={() =>
          telephone ? documents.ouvrirApercu(cibles, 'fiche') : void documents.exporter(cibles, 'fiche')
        }
      >
        <Icone nom="document" taille={18} />
        {telephone ? 'PDF interne' : 'Exporter PDF'}
      </button>
    </div>
  );
}
