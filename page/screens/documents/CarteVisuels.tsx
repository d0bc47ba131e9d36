// Settings card: the logo, signature and stamp drawn on documents, each imported as an image and switched on
// or off. Saving goes through the settings screen's structure save.
import type { ChangeEvent } from 'react';
import { MESSAGE_IMAGE_ILLISIBLE, preparerImage } from '../../documents/image-importee';
import type { Structure } from '../../engine/structure';
import { Icone } from '../commun/Icone';

interface Props {
  readonly structure: Structure;
  /** Stores the structure record with the given message (the default one when absent). */
  readonly onEnregistrer: (structure: Structure, message?: string) => Promise<void>;
  readonly onMessage: (texte: string) => void;
}

type Image = 'logoDataUrl' | 'signatureDataUrl' | 'cachetDataUrl';
type Drapeau = 'afficherLogo' | 'apposerSignature' | 'apposerCachet';

const LIGNES: readonly {
  image: Image;
  drapeau: Drapeau;
  importer: string;
  case: string;
  alt: string;
  classe: string;
}[] = [
  {
    image: 'logoDataUrl',
    drapeau: 'afficherLogo',
    importer: 'Importer mon logo',
    case: 'Afficher mon logo sur les PDF',
    alt: 'Aperçu logo',
    classe: '',
  },
  {
    image: 'signatureDataUrl',
    drapeau: 'apposerSignature',
    importer: 'Importer ma signature',
    case: 'Apposer ma signature',
    alt: 'Aperçu signature',
    classe: '',
  },
  {
    image: 'cachetDataUrl',
    drapeau: 'apposerCachet',
    importer: 'Importer mon cachet',
    case: 'Apposer mon cachet',
    alt: 'Aperçu cachet',
    classe: ' cachet',
  },
];

export const MESSAGE_VISUEL_IMPORTE = 'Visuel importé et activé pour vos documents A4.';
export const MESSAGE_RETOUR_MANUSCRIT =
  'Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.';

export function CarteVisuels({ structure, onEnregistrer, onMessage }: Props) {
  const importer = (image: Image, drapeau: Drapeau) => async (evenement: ChangeEvent<HTMLInputElement>) => {
    const fichier = evenement.target.files?.[0];
    // Cleared at once, so that choosing the same file again still counts as a change.
    evenement.target.value = '';
    if (!fichier) return;
    const preparee = await preparerImage(fichier).catch(() => null);
    if (!preparee || !preparee.ok) return onMessage(MESSAGE_IMAGE_ILLISIBLE);
    await onEnregistrer({ ...structure, [image]: preparee.dataUrl, [drapeau]: true }, MESSAGE_VISUEL_IMPORTE);
  };

  return (
    <section
      id="param-visuels"
      className="dorven-card dorven-parametres-section"
      aria-labelledby="param-visuels-titre"
    >
      <h2 id="param-visuels-titre" className="dorven-parametres-titre">
        Logo, signature et cachet client sur vos documents A4 (UNI-17)
      </h2>
      {LIGNES.map((ligne) => {
        const dataUrl = structure[ligne.image];
        return (
          <div key={ligne.image} className="dorven-visuels-ligne">
            <label className="dorven-btn dorven-visuels-import">
              <Icone nom="importer" taille={18} /> {ligne.importer}
              <input
                type="file"
                accept="image/png,image/jpeg,image/webp"
                data-testid={`import-${ligne.image}`}
                onChange={(e) => void importer(ligne.image, ligne.drapeau)(e)}
              />
            </label>
            <label className="dorven-visuels-case">
              <input
                type="checkbox"
                checked={structure[ligne.drapeau]}
                onChange={(e) => void onEnregistrer({ ...structure, [ligne.drapeau]: e.target.checked })}
              />{' '}
              {ligne.case}
            </label>
            {dataUrl && (
              <img className={`dorven-visuels-vignette${ligne.classe}`} src={dataUrl} alt={ligne.alt} />
            )}
          </div>
        );
      })}
      <div className="dorven-parametres-actions">
        <button
          type="button"
          className="dorven-btn"
          onClick={() =>
            void onEnregistrer(
              { ...structure, apposerSignature: false, apposerCachet: false },
              MESSAGE_RETOUR_MANUSCRIT,
            )
          }
        >
          Retour au manuscrit
        </button>
      </div>
    </section>
  );
}
