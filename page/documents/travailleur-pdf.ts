// The PDF worker: builds, lays out and writes a document off the page's thread, so that a state of thousands of
// records never freezes the screen, and can be stopped by ending the worker. It loads the engine once and keeps
// it.
import type { ValeursEnregistrement } from '../definition';
import { chargerMoteurPdf } from './moteur-pdf';
import { descriptionDe, rendreAvecSuivi, type EtapePdf, type SourcePdf } from './rendu-pdf';

export type DemandePdf = SourcePdf & { readonly numero: number };

/** The first records of a long request, sent ahead in slices; the request itself carries the last ones. */
export interface AvancePdf {
  readonly numero: number;
  readonly avance: readonly ValeursEnregistrement[];
}

export type MessagePage = DemandePdf | AvancePdf;

export type MessageTravailleur =
  | { readonly type: 'pret' }
  | { readonly type: 'etape'; readonly numero: number; readonly etape: EtapePdf }
  | { readonly type: 'fini'; readonly numero: number; readonly base64: string; readonly fichier: Blob }
  | { readonly type: 'erreur'; readonly numero: number; readonly message: string };

interface PorteeTravailleur {
  postMessage(message: MessageTravailleur): void;
  onmessage: ((evenement: MessageEvent<MessagePage>) => void) | null;
}

const portee = self as unknown as PorteeTravailleur;
const avances = new Map<number, ValeursEnregistrement[]>();

/** The request with the records sent ahead put back in front of its own. */
function sourceEntiere(demande: DemandePdf): SourcePdf {
  const avance = avances.get(demande.numero);
  avances.delete(demande.numero);
  if (!avance || !('demande' in demande)) return demande;
  for (const e of demande.demande.enregistrements) avance.push(e);
  return { demande: { ...demande.demande, enregistrements: avance } };
}

/** The file as a download takes it, made here so that the page has no base64 to decode. */
function fichierPdf(base64: string): Blob {
  const binaire = atob(base64);
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i++) octets[i] = binaire.charCodeAt(i);
  return new Blob([octets], { type: 'application/pdf' });
}

portee.onmessage = ({ data }) => {
  const { numero } = data;
  if ('avance' in data) {
    const recus = avances.get(numero) ?? [];
    for (const e of data.avance) recus.push(e);
    avances.set(numero, recus);
    return;
  }
  void (async () => {
    try {
      portee.postMessage({ type: 'etape', numero, etape: { etape: 'chargement' } });
      const source = sourceEntiere(data);
      const moteur = await chargerMoteurPdf();
      const base64 = await rendreAvecSuivi(descriptionDe(source), moteur, (etape) =>
        portee.postMessage({ type: 'etape', numero, etape }),
      );
      portee.postMessage({ type: 'fini', numero, base64, fichier: fichierPdf(base64) });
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
