// Saving a rendered document, and the blank field form, through the shared file saving.
import type { DefinitionModule } from '../definition';
import { construireFicheVierge, nomFicheVierge } from './construire-document';
import type { DefinitionPdf } from './definition-pdf';
import { enregistrerFichier } from './enregistrer-fichier';
import type { DescriptionDocument, Orientation, StructureDocument } from './modele';
import { genererPdfBase64 } from './moteur-pdf';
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

/** Renders and saves; a failure to render is thrown to the caller, a failed save is returned as it is. */
export async function exporterPdf(
  description: DescriptionDocument,
  nomFichier: string,
  ouvrirApres = false,
): Promise<ResultatExportPdf> {
  const { base64, definition } = await genererPdfBase64(description);
  const resultat = await enregistrerFichier(
    avecExtensionPdf(nomFichier),
    'application/pdf',
    base64,
    ouvrirApres,
  );
  return { ...resultat, definition };
}

export function exporterFicheVierge(
  module: DefinitionModule,
  structure: StructureDocument,
  orientation: Orientation = lireOrientation('vierge'),
  aujourdhui: Date = new Date(),
): Promise<ResultatExportPdf> {
  return exporterPdf(
    construireFicheVierge(module, structure, orientation, aujourdhui),
    nomFicheVierge(module, orientation),
  );
}
