// The PDF engine: pdfmake and its font files, two large chunks of their own that are fetched in parallel on
// the first PDF only and kept afterwards. This is the one file that imports pdfmake.
// Summary states are rendered in a worker of their own (see generation-pdf.ts); this engine serves it, the
// main thread when no worker can run, and the certificates.
import { POLICE_DEFAUT, type DefinitionPdf } from './definition-pdf';

export interface MoteurPdf {
  readonly police: string;
  /** `avancement` receives the share of the drawing done, from 0 to 1, while the pages are written. */
  rendre(definition: DefinitionPdf, avancement?: (part: number) => void): Promise<string>;
}

export const MESSAGE_MOTEUR_INDISPONIBLE =
  "Le moteur PDF n'a pas pu être chargé ; vérifiez l'application puis réessayez.";

/** The family every PDF is set in: Inter when the font set carries it, else Roboto. */
export function famillePolices(vfs: Readonly<Record<string, string>>): {
  nom: string;
  fichiers: Record<string, string>;
} {
  const present = (f: string) => Object.hasOwn(vfs, f);
  const ou = (f: string, repli: string) => (present(f) ? f : repli);
  if (present('Inter-Regular.ttf')) {
    const r = 'Inter-Regular.ttf';
    return {
      nom: 'Inter',
      fichiers: {
        normal: r,
        bold: ou('Inter-Bold.ttf', r),
        italics: ou('Inter-Italic.ttf', r),
        bolditalics: ou('Inter-BoldItalic.ttf', r),
      },
    };
  }
  const r = 'Roboto-Regular.ttf';
  return {
    nom: 'Roboto',
    fichiers: {
      normal: r,
      bold: ou('Roboto-Medium.ttf', r),
      italics: ou('Roboto-Italic.ttf', r),
      bolditalics: ou('Roboto-MediumItalic.ttf', r),
    },
  };
}

let chargement: Promise<MoteurPdf> | null = null;
let policeActive = POLICE_DEFAUT;

async function charger(): Promise<MoteurPdf> {
  let modules;
  try {
    modules = await Promise.all([import('pdfmake/build/pdfmake.js'), import('pdfmake/build/vfs_fonts.js')]);
  } catch (erreur) {
    throw new Error(MESSAGE_MOTEUR_INDISPONIBLE, { cause: erreur });
  }
  const [{ default: pdfmake }, { default: vfs }] = modules;
  pdfmake.addVirtualFileSystem(vfs);
  const famille = famillePolices(vfs);
  pdfmake.fonts = { [famille.nom]: famille.fichiers };
  policeActive = famille.nom;
  return {
    police: famille.nom,
    rendre: async (definition, avancement) => {
      pdfmake.setProgressCallback(avancement);
      try {
        return await pdfmake.createPdf(definition).getBase64();
      } finally {
        pdfmake.setProgressCallback(undefined);
      }
    },
  };
}

/** Loads once and keeps; a failed load is forgotten so that the next request tries again. */
export function chargerMoteurPdf(): Promise<MoteurPdf> {
  if (!chargement) {
    chargement = charger();
    chargement.catch(() => {
      chargement = null;
    });
  }
  return chargement;
}

/** The font family of the next definition: "Roboto" until the engine has been loaded. */
export function policePdfActive(): string {
  return policeActive;
}
