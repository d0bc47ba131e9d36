// An image chosen for the document visuals, made fit for every rendering before it is stored: the PDF library
// draws PNG and JPEG only, and the image travels in every snapshot, so other formats become PNG and images
// whose longer side exceeds the limit are scaled down. The stored value stays a data URL.
import { octetsVersBase64 } from './base64';

export const COTE_MAX_IMAGE = 1600;
export const MESSAGE_IMAGE_ILLISIBLE = 'Impossible de charger ce fichier image.';

export type FormatImage = 'png' | 'jpeg' | 'autre';

/** The format from the file's first bytes: the name and the declared type can both be wrong. */
export function formatParSignature(octets: Uint8Array): FormatImage {
  const debut = (...attendu: number[]) => attendu.every((o, i) => octets[i] === o);
  if (debut(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)) return 'png';
  if (debut(0xff, 0xd8, 0xff)) return 'jpeg';
  return 'autre';
}

export function dimensionsReduites(
  largeur: number,
  hauteur: number,
  max = COTE_MAX_IMAGE,
): { largeur: number; hauteur: number; reduite: boolean } {
  const cote = Math.max(largeur, hauteur);
  if (cote <= max) return { largeur, hauteur, reduite: false };
  const facteur = max / cote;
  return {
    largeur: Math.max(1, Math.round(largeur * facteur)),
    hauteur: Math.max(1, Math.round(hauteur * facteur)),
    reduite: true,
  };
}

/** A JPEG photo stays JPEG when it is scaled down; everything else is written as PNG. */
export function typeSortie(format: FormatImage): 'image/png' | 'image/jpeg' {
  return format === 'jpeg' ? 'image/jpeg' : 'image/png';
}

export type ImagePreparee = { ok: true; dataUrl: string } | { ok: false; message: string };

async function decoder(fichier: Blob): Promise<ImageBitmap | null> {
  try {
    const image = await createImageBitmap(fichier);
    if (image.width > 0 && image.height > 0) return image;
    image.close();
    return null;
  } catch {
    return null;
  }
}

export async function preparerImage(fichier: Blob): Promise<ImagePreparee> {
  let octets: Uint8Array;
  try {
    octets = new Uint8Array(await fichier.arrayBuffer());
  } catch {
    return { ok: false, message: MESSAGE_IMAGE_ILLISIBLE };
  }
  const image = await decoder(fichier);
  if (!image) return { ok: false, message: MESSAGE_IMAGE_ILLISIBLE };
  try {
    const format = formatParSignature(octets);
    const cible = dimensionsReduites(image.width, image.height);
    if (format !== 'autre' && !cible.reduite) {
      return { ok: true, dataUrl: `data:image/${format};base64,${octetsVersBase64(octets)}` };
    }
    const toile = document.createElement('canvas');
    toile.width = cible.largeur;
    toile.height = cible.hauteur;
    const contexte = toile.getContext('2d');
    if (!contexte) return { ok: false, message: MESSAGE_IMAGE_ILLISIBLE };
    contexte.imageSmoothingQuality = 'high';
    contexte.drawImage(image, 0, 0, cible.largeur, cible.hauteur);
    const dataUrl = toile.toDataURL(typeSortie(format), 0.9);
    return dataUrl.startsWith('data:image/')
      ? { ok: true, dataUrl }
      : { ok: false, message: MESSAGE_IMAGE_ILLISIBLE };
  } finally {
    image.close();
  }
}
