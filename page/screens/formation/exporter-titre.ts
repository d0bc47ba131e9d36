// Producing and saving a title PDF. The maker's images are SVG assets; the PDF library draws PNG and JPEG
// only, so each is drawn once onto a canvas and kept as a PNG data URL.
import type { ResultatExportPdf } from '../../documents/export-pdf';
import { enregistrerFichier } from '../../documents/enregistrer-fichier';
import { chargerMoteurPdf } from '../../documents/moteur-pdf';
import {
  IMAGE_CACHET_EDITEUR,
  IMAGE_LOGO_EDITEUR,
  IMAGE_SIGNATURE_MANAGER,
} from '../../formation/identite-editeur';
import { nomFichierTitre, type DemandeTitre } from '../../formation/titre';
import { definitionTitrePdf, type ImagesTitre } from '../../formation/titre-pdf';

/** Pixels per CSS pixel of the drawn images: sharp at print resolution, still small. */
const ECHELLE_IMAGE = 4;

async function imagePng(adresse: string): Promise<string | undefined> {
  try {
    const image = new Image();
    image.src = adresse;
    await image.decode();
    const toile = document.createElement('canvas');
    toile.width = Math.max(1, Math.round(image.naturalWidth * ECHELLE_IMAGE));
    toile.height = Math.max(1, Math.round(image.naturalHeight * ECHELLE_IMAGE));
    const contexte = toile.getContext('2d');
    if (!contexte) return undefined;
    contexte.drawImage(image, 0, 0, toile.width, toile.height);
    const dataUrl = toile.toDataURL('image/png');
    return dataUrl.startsWith('data:image/png') ? dataUrl : undefined;
  } catch {
    // A title without one of its images is still a valid title.
    return undefined;
  }
}

let images: Promise<ImagesTitre> | null = null;

function imagesTitre(): Promise<ImagesTitre> {
  images ??= Promise.all([
    imagePng(IMAGE_LOGO_EDITEUR),
    imagePng(IMAGE_SIGNATURE_MANAGER),
    imagePng(IMAGE_CACHET_EDITEUR),
  ]).then(([logo, signature, cachet]) => ({
    ...(logo ? { logo } : {}),
    ...(signature ? { signature } : {}),
    ...(cachet ? { cachet } : {}),
  }));
  return images;
}

/** Renders and saves; a failure to render is thrown to the caller, a failed save is returned as it is. */
export async function exporterTitrePdf(demande: DemandeTitre): Promise<ResultatExportPdf> {
  const [moteur, visuels] = await Promise.all([chargerMoteurPdf(), imagesTitre()]);
  const definition = definitionTitrePdf(demande, visuels, moteur.police);
  const base64 = await moteur.rendre(definition);
  const resultat = await enregistrerFichier(nomFichierTitre(demande), 'application/pdf', base64);
  return { ...resultat, definition };
}
