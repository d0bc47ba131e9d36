// The PDF worker: lays out and writes a document off the page's thread, so that a state of thousands of records
// never freezes the screen, and can be stopped by ending the worker. It loads the engine once and keeps it.
import type { DescriptionDocument } from './modele';
import { chargerMoteurPdf } from './moteur-pdf';
import { rendreAvecSuivi, type EtapePdf } from './rendu-pdf';

export interface DemandePdf {
  readonly numero: number;
  readonly description: DescriptionDocument;
}

export type MessageTravailleur =
  | { readonly type: 'pret' }
  | { readonly type: 'etape'; readonly numero: number; readonly etape: EtapePdf }
  | { readonly type: 'fini'; readonly numero: number; readonly base64: string }
  | { readonly type: 'erreur'; readonly numero: number; readonly message: string };

interface PorteeTravailleur {
  postMessage(message: MessageTravailleur): void;
  onmessage: ((evenement: MessageEvent<DemandePdf>) => void) | null;
}

const portee = self as unknown as PorteeTravailleur;

portee.onmessage = ({ data: { numero, description } }) => {
  void (async () => {
    try {
      portee.postMessage({ type: 'etape', numero, etape: { etape: 'chargement' } });
      const moteur = await chargerMoteurPdf();
      const base64 = await rendreAvecSuivi(description, moteur, (etape) =>
        portee.postMessage({ type: 'etape', numero, etape }),
      );
      portee.postMessage({ type: 'fini', numero, base64 });
    } catch (erreur) {
      portee.postMessage({
        type: 'erreur',
        numero,
        message: erreur instanceof Error ? erreur.message : String(erreur),
      });
    }
  })();
};

portee.postMessage({ type: 'pret' });
