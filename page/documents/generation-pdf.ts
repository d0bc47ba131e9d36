// Producing a document's PDF from the page: in the PDF worker, which keeps the page responsive however long
// the document, reports its progress and can be stopped; on the page's thread only when no worker can start.
import { definitionPdf, type DefinitionPdf } from './definition-pdf';
import type { DescriptionDocument } from './modele';
import { chargerMoteurPdf, policePdfActive } from './moteur-pdf';
import { rendreAvecSuivi, texteEtape, type EtapePdf } from './rendu-pdf';
import type { DemandePdf, MessageTravailleur } from './travailleur-pdf';

export const MESSAGE_ANNULATION_PDF = 'Génération du PDF annulée.';

/** Thrown to the caller of a generation that the user stopped. */
export class AnnulationPdf extends Error {
  constructor() {
    super(MESSAGE_ANNULATION_PDF);
    this.name = 'AnnulationPdf';
  }
}

export interface OptionsGeneration {
  /** Receives the progress text ("Génération du PDF : page 3 sur 12…"). */
  readonly suivre?: (texte: string) => void;
  readonly signal?: AbortSignal;
}

export interface ResultatPdf {
  readonly ok: true;
  readonly base64: string;
  /** Built on demand: the worker keeps its own, and a large one costs the page's thread. */
  readonly definition: DefinitionPdf;
}

interface Travailleur {
  readonly worker: Worker;
  /** False when the worker could not start (no support, script refused). */
  readonly pret: Promise<boolean>;
}

let travailleur: Travailleur | null = null;
let sansTravailleur = typeof Worker === 'undefined';
let numeroSuivant = 1;
// One document at a time: the engine's progress report is shared by the whole worker.
let file: Promise<unknown> = Promise.resolve();

function demarrer(): Travailleur | null {
  if (sansTravailleur) return null;
  if (travailleur) return travailleur;
  let worker: Worker;
  try {
    worker = new Worker(new URL('./travailleur-pdf.ts', import.meta.url), {
      type: 'module',
      name: 'dorven-pdf',
    });
  } catch {
    sansTravailleur = true;
    return null;
  }
  const pret = new Promise<boolean>((resoudre) => {
    const ecouter = (evenement: MessageEvent<MessageTravailleur>) => {
      if (evenement.data.type !== 'pret') return;
      worker.removeEventListener('message', ecouter);
      resoudre(true);
    };
    worker.addEventListener('message', ecouter);
    worker.addEventListener('error', () => resoudre(false), { once: true });
  });
  travailleur = { worker, pret };
  return travailleur;
}

/** Ends the worker (a stopped or failed document); the next one starts a fresh worker. */
function arreter(t: Travailleur): void {
  t.worker.terminate();
  if (travailleur === t) travailleur = null;
}

function dansLeTravailleur(
  t: Travailleur,
  description: DescriptionDocument,
  suivre: (etape: EtapePdf) => void,
  signal: AbortSignal | undefined,
): Promise<string> {
  const numero = numeroSuivant++;
  return new Promise<string>((resoudre, rejeter) => {
    const finir = () => {
      t.worker.removeEventListener('message', recevoir);
      t.worker.removeEventListener('error', planter);
      signal?.removeEventListener('abort', annuler);
    };
    const recevoir = ({ data }: MessageEvent<MessageTravailleur>) => {
      if (data.type === 'pret' || data.numero !== numero) return;
      if (data.type === 'etape') return suivre(data.etape);
      finir();
      if (data.type === 'fini') return resoudre(data.base64);
      // A failed load must be tried again from scratch by the next request.
      arreter(t);
      rejeter(new Error(data.message));
    };
    const planter = (evenement: ErrorEvent) => {
      finir();
      arreter(t);
      rejeter(new Error(evenement.message || 'Le moteur PDF s’est arrêté.'));
    };
    const annuler = () => {
      finir();
      arreter(t);
      rejeter(new AnnulationPdf());
    };
    t.worker.addEventListener('message', recevoir);
    t.worker.addEventListener('error', planter);
    signal?.addEventListener('abort', annuler, { once: true });
    const demande: DemandePdf = { numero, description };
    t.worker.postMessage(demande);
  });
}

async function rendre(description: DescriptionDocument, options: OptionsGeneration): Promise<string> {
  const { signal } = options;
  if (signal?.aborted) throw new AnnulationPdf();
  const suivre = (etape: EtapePdf) => options.suivre?.(texteEtape(etape));
  const t = demarrer();
  if (t && (await t.pret)) return dansLeTravailleur(t, description, suivre, signal);
  if (t) arreter(t);
  sansTravailleur = true;
  if (signal?.aborted) throw new AnnulationPdf();
  suivre({ etape: 'chargement' });
  return rendreAvecSuivi(description, await chargerMoteurPdf(), suivre);
}

export async function genererPdfBase64(
  description: DescriptionDocument,
  options: OptionsGeneration = {},
): Promise<ResultatPdf> {
  const tour = file.then(() => rendre(description, options));
  file = tour.catch(() => undefined);
  const base64 = await tour;
  return {
    ok: true,
    base64,
    get definition() {
      return definitionPdf(description, policePdfActive());
    },
  };
}
