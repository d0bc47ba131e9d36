// The two document cards of the settings screen, fetched with their image handling when the screen opens.
import type { Structure } from '../../engine/structure';
import { CarteOrientation } from './CarteOrientation';
import { CarteVisuels } from './CarteVisuels';

interface Props {
  readonly structure: Structure;
  readonly onEnregistrer: (structure: Structure, message?: string) => Promise<void>;
  readonly onMessage: (texte: string) => void;
}

export function CartesDocuments({ structure, onEnregistrer, onMessage }: Props) {
  return (
    <>
      <CarteVisuels structure={structure} onEnregistrer={onEnregistrer} onMessage={onMessage} />
      <CarteOrientation onMessage={onMessage} />
    </>
  );
}
