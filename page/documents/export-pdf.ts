// Saving a rendered document, and the blank field form, through the shared file saving.
import type { DefinitionModule } from '../definition';
import { construireFicheVierge, nomFicheVierge, type DemandeDocument } from './construire-document';
import type { DefinitionPdf } from './definition-pdf';
import { enregistrerFichier } from './enregistrer-fichier';
import type { DescriptionDocument, Orientation, StructureDocument } from './modele';
import {
  genererPdfBase64,
  genererPdfDemande,
  type OptionsGeneration,
  type ResultatPdf,
} from './generation-pdf';
import { lireOrientation } from './preferences-orientation';

export interface ResultatExportPdf {
  readonly ok: boolean;
  readonly chemin: string;
  readonly message: string;
  readonly definition: DefinitionPdf;
}

export function avecExtensionPdf(nom: string): string {
  return nom.toLowerCase().endsWith('.pdf') ? nom : `${nom}.pdf`;
}

/**
 * Renders and saves; a failure to render (or a stop asked through `options.signal`) is thrown to the caller, a
 * failed save is returned as it is.
 */
export async function exporterPdf(
  description: DescriptionDocument,
  nomFichier: string,
  ouvrirApres = false,
  options: OptionsGeneration = {},
): Promise<ResultatExportPdf> {
  return enregistrerRendu(await genererPdfBase64(description, options), nomFichier, ouvrirApres);
}

/** The same for a module's document, built where it is rendered (see `genererPdfDemande`). */
export async function exporterDemandePdf(
  demande: DemandeDocument,
  nomFichier: string,
  ouvrirApres = false,
  options: OptionsGeneration = {},
): Promise<ResultatExportPdf> {
  return enregistrerRendu(await genererPdfDemande(demande, options), nomFichier, ouvrirApres);
}

async function enregistrerRendu(
  rendu: ResultatPdf,
  nomFichier: string,
  ouvrirApres: boolean,
): Promise<ResultatExportPdf> {
  const resultat = await enregistrerFichier(
    avecExtensionPdf(nomFichier),
    'application/pdf',
    rendu.base64,
    ouvrirApres,
    rendu.fichier,
  );
  return {
    ...resultat,
    get definition() {
      return rendu.definition;
    },
  };
}

export function exporterFicheVierge(
  module: DefinitionModule,
  structure: StructureDocument,
  orientation: Orientation = lireOrientation('vierge'),
  aujourdhui: Date = new Date(),
  options: OptionsGeneration = {},
): Promise<ResultatExportPdf> {
  return exporterPdf(
    construireFicheVierge(module, structure, orientation, aujourdhui),
    nomFicheVierge(module, orientation),
    false,
    options,
  );
}
