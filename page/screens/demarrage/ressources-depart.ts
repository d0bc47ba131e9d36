// The images and the type faces of the start gates (initialisation and lock), ready while the database opens,
// so the first screen is drawn with them instead of gaining them a frame later.
export const IMAGE_LOGO_APPLICATION = './favicon.svg';
export const IMAGE_LOGO_EDITEUR_GARDE = './medias/logos/logo-dorven-editeur.svg';
export const IMAGE_CADENAS = './icones/cadenas.svg';

// Held for the page's lifetime so the decoded images stay in memory for the screens that show them.
const prechargees: HTMLImageElement[] = [];

// The weights the stylesheet declares for Inter.
const GRAISSES_INTER = [400, 500, 600, 700];

/** Resolves once everything is ready or has failed: a missing image or face must not hold up the start. */
export function prechargerRessourcesDepart(): Promise<void> {
  const images = [IMAGE_LOGO_APPLICATION, IMAGE_LOGO_EDITEUR_GARDE, IMAGE_CADENAS].map((source) => {
    const image = new Image();
    image.src = source;
    prechargees.push(image);
    return image.decode().catch(() => undefined);
  });
  const polices = GRAISSES_INTER.map((graisse) =>
    document.fonts.load(`${graisse} 16px Inter`).catch(() => undefined),
  );
  return Promise.all([...images, ...polices]).then(() => undefined);
}
