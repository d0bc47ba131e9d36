// The viewer of a module view's request: builds the description from the request and the current identity,
// and shares a summary state as a PDF. Loaded on the first preview only.
import { useMemo } from 'react';
import {
  construireDocument,
  type ContexteDocument,
  type TypeDocument,
} from '../../documents/construire-document';
import type { Orientation } from '../../documents/modele';
import type { Enregistrement } from '../../engine/types';
import { Visionneuse, type ProprietesVisionneuse } from './Visionneuse';

export interface DemandeVisionneuse {
  readonly titre: string;
  readonly cibles: readonly Enregistrement[];
  readonly typeDocument: TypeDocument;
}

interface Props extends Omit<ProprietesVisionneuse, 'description' | 'titre' | 'fiche' | 'onPartagerPdf'> {
  readonly demande: DemandeVisionneuse;
  readonly orientation: Orientation;
  readonly contexte: ContexteDocument;
  /** Renders the request in this orientation and shares the file under the given name; answers the message. */
  readonly onPartagerPdf: (orientation: Orientation, nom: string) => Promise<string>;
}

export function VisionneuseModule({ demande, orientation, contexte, onPartagerPdf, ...actions }: Props) {
  const description = useMemo(
    () => construireDocument(demande.cibles, demande.titre, orientation, demande.typeDocument, contexte),
    [demande, orientation, contexte],
  );
  return (
    <Visionneuse
      {...actions}
      titre={demande.titre}
      description={description}
      fiche={demande.typeDocument === 'fiche' && demande.cibles.length === 1}
      onPartagerPdf={() => onPartagerPdf(orientation, `${contexte.module.id}-${orientation}.pdf`)}
    />
  );
}
