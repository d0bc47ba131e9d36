// Producing a document's PDF from the page: in the PDF worker, which keeps the page responsive however long
// the document, reports its progress and can be stopped; on the page's thread only when no worker can start.
import type { DemandeDocument } from './construire-document';
import { definitionPdf, type DefinitionPdf } from './definition-pdf';
import type { DescriptionDocument } from './modele';
import { chargerMoteurPdf, policePdfActive } from './moteur-pdf';
import { descriptionDe, rendreAvecSuivi, texteEtape, type EtapePdf, type SourcePdf } from './rendu-pdf';
import type { AvancePdf, DemandePdf, MessageTravailleur } from './travailleur-pdf';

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
  /** The same file, made by the worker: a browser download takes it without decoding on the page's thread. */
  readonly fichier?: Blob;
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

interface Rendu {
  readonly base64: string;
  readonly fichier?: Blob;
}

// Copying thousands of records into one message holds the page's thread for as long as the copy takes;
// slices with a pause between them keep each copy to a few milliseconds.
const TRANCHE_ENVOI = 1000;

const pause = () => new Promise<void>((suite) => setTimeout(suite, 0));

async function envoyer(worker: Worker, message: DemandePdf, signal: AbortSignal | undefined): Promise<void> {
  if ('demande' in message) {
    const { numero, demande } = message;
    const tous = demande.enregistrements;
    let debut = 0;
    for (; tous.length - debut > TRANCHE_ENVOI; debut += TRANCHE_ENVOI) {
      const avance: AvancePdf = { numero, avance: tous.slice(debut, debut + TRANCHE_ENVOI) };
      worker.postMessage(avance);
      await pause();
      if (signal?.aborted) return;
    }
    message = { numero, demande: { ...demande, enregistrements: tous.slice(debut) } };
  }
  worker.postMessage(message);
}

/** Ends the worker (a stopped or failed document); the next one starts a fresh worker. */
function arreter(t: Travailleur): void {
  t.worker.terminate();
  if (travailleur === t) travailleur = null;
}

function dansLeTravailleur(
  t: Travailleur,
  source: SourcePdf,
  suivre: (etape: EtapePdf) => void,
  signal: AbortSignal | undefined,
): Promise<Rendu> {
  const numero = numeroSuivant++;
  return new Promise<Rendu>((resoudre, rejeter) => {
    const finir = () => {
      t.worker.removeEventListener('message', recevoir);
      t.worker.removeEventListener('error', planter);
      signal?.removeEventListener('abort', annuler);
    };
    const recevoir = ({ data }: MessageEvent<MessageTravailleur>) => {
      if (data.type === 'pret' || data.numero !== numero) return;
      if (data.type === 'etape') return suivre(data.etape);
      finir();
      if (data.type === 'fini') return resoudre({ base64: data.base64, fichier: data.fichier });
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
    void envoyer(t.worker, { ...source, numero }, signal);
  });
}

async function rendre(source: SourcePdf, options: OptionsGeneration): Promise<Rendu> {
  const { signal } = options;
  if (signal?.aborted) throw new AnnulationPdf();
  const suivre = (etape: EtapePdf) => options.suivre?.(texteEtape(etape));
  const t = demarrer();
  if (t && (await t.pret)) return dansLeTravailleur(t, source, suivre, signal);
  if (t) arreter(t);
  sansTravailleur = true;
  if (signal?.aborted) throw new AnnulationPdf();
  suivre({ etape: 'chargement' });
  return { base64: await rendreAvecSuivi(descriptionDe(source), await chargerMoteurPdf(), suivre) };
}

async function generer(source: SourcePdf, options: OptionsGeneration): Promise<ResultatPdf> {
  const tour = file.then(() => rendre(source, options));
  file = tour.catch(() => undefined);
  const rendu = await tour;
  return {
    ok: true,
    ...rendu,
    get definition() {
      return definitionPdf(descriptionDe(source), policePdfActive());
    },
  };
}

export function genererPdfBase64(
  description: DescriptionDocument,
  options: OptionsGeneration = {},
): Promise<ResultatPdf> {
  return generer({ description }, options);
}

/**
 * A module's document built by the worker itself: the page only hands over the records and settings, so
 * even a state of thousands of records costs its thread no more than copying them.
 */
export function genererPdfDemande(
  demande: DemandeDocument,
  options: OptionsGeneration = {},
): Promise<ResultatPdf> {
  return generer({ demande }, options);
}
