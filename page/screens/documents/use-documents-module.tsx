// The documents of one module view: the current orientations of record sheets and summary states, the
// print, export, blank-form and WhatsApp actions with their messages, and the viewer request. The builders,
// renderings and viewer are fetched on first use.
import { lazy, Suspense, useCallback, useMemo, useRef, useState, type ReactNode } from 'react';
import type { DefinitionModule } from '../../definition';
import type { ContexteDocument, TypeDocument } from '../../documents/construire-document';
import type { OptionsGeneration } from '../../documents/generation-pdf';
import { PARAMETRES_PAGE, titreEtat, type Orientation, type StructureDocument } from '../../documents/modele';
import { recapitulatifWhatsApp } from '../../documents/partage';
import { ecrireOrientation, lireOrientation } from '../../documents/preferences-orientation';
import type { Enregistrement } from '../../engine/types';
import { lireReglagesAlignement } from '../module/liste/stockage-alignement';
import { ProgressionPdf } from './ProgressionPdf';
import type { DemandeVisionneuse } from './VisionneuseModule';
import { texteErreur } from '../../platform/lecture-externe';

const VisionneuseModule = lazy(() =>
  import('./VisionneuseModule').then((m) => ({ default: m.VisionneuseModule })),
);
const operations = () => import('./operations-documents');

export interface DocumentsModule {
  readonly orientationListe: Orientation;
  readonly orientationFiche: Orientation;
  changerOrientation(genre: TypeDocument, orientation: Orientation): void;
  imprimer(cibles: readonly Enregistrement[], typeDocument: TypeDocument): Promise<void>;
  exporter(
    cibles: readonly Enregistrement[],
    typeDocument: TypeDocument,
    ouvrirApres?: boolean,
  ): Promise<void>;
  exporterSelection(cibles: readonly Enregistrement[]): Promise<void>;
  ficheVierge(): Promise<void>;
  whatsapp(enregistrement: Enregistrement): void;
  ouvrirApercu(cibles: readonly Enregistrement[], typeDocument: TypeDocument): void;
  readonly ouvert: boolean;
  fermer(): void;
  /** The viewer, when a request is open; the module view draws it above everything. */
  readonly visionneuse: ReactNode;
}

interface Options {
  readonly config: DefinitionModule;
  readonly structure: StructureDocument;
  readonly devise: string;
  /** The module view's latest message. */
  readonly message: string;
  readonly onMessage: (texte: string) => void;
}

// Kept here rather than imported so that the module view does not load the PDF code to compare names.
const ANNULATION_PDF = 'AnnulationPdf';
const MESSAGE_ANNULATION_PDF = 'Génération du PDF annulée.';
const PROGRESSION_INITIALE = 'Génération du PDF…';

function estAnnulation(erreur: unknown): boolean {
  return erreur instanceof Error && erreur.name === ANNULATION_PDF;
}

export function useDocumentsModule({
  config,
  structure,
  devise,
  message,
  onMessage,
}: Options): DocumentsModule {
  const [orientationListe, setOrientationListe] = useState(() => lireOrientation('liste'));
  const [orientationFiche, setOrientationFiche] = useState(() => lireOrientation('fiche'));
  const [listeChangee, setListeChangee] = useState(false);
  const [demande, setDemande] = useState<DemandeVisionneuse | null>(null);
  const [progression, setProgression] = useState<string | null>(null);
  const enCours = useRef<AbortController | null>(null);

  /** Runs one PDF with its progress shown and the "Annuler" button wired to it. */
  const avecProgression = async <T,>(travail: (options: OptionsGeneration) => Promise<T>): Promise<T> => {
    const controleur = new AbortController();
    enCours.current = controleur;
    setProgression(PROGRESSION_INITIALE);
    try {
      return await travail({
        signal: controleur.signal,
        suivre: (texte) => {
          if (enCours.current === controleur) setProgression(texte);
        },
      });
    } finally {
      if (enCours.current === controleur) {
        enCours.current = null;
        setProgression(null);
      }
    }
  };
  const annulerPdf = useCallback(() => enCours.current?.abort(), []);

  const orientationDe = (typeDocument: TypeDocument) =>
    typeDocument === 'fiche' ? orientationFiche : orientationListe;
  const libelle = (orientation: Orientation) => PARAMETRES_PAGE[orientation].libelleMessage;
  const titreDe = (typeDocument: TypeDocument) =>
    typeDocument === 'fiche' ? config.objetCentral : titreEtat(config);
  // Read afresh for every document, so that a change to the identity or the alignments shows at once.
  const contexte = (): ContexteDocument => ({
    module: config,
    structure,
    devise,
    reglages: lireReglagesAlignement(config.id),
    aujourdhui: new Date(),
  });

  const changerOrientation = (genre: TypeDocument, orientation: Orientation) => {
    ecrireOrientation(genre, orientation);
    if (genre === 'fiche') setOrientationFiche(orientation);
    else {
      setOrientationListe(orientation);
      setListeChangee(true);
    }
  };

  const imprimer = async (
    cibles: readonly Enregistrement[],
    typeDocument: TypeDocument,
    titre = titreDe(typeDocument),
  ) => {
    const orientation = orientationDe(typeDocument);
    try {
      const { construireDocument, imprimerDocument } = await operations();
      const resultat = imprimerDocument(
        construireDocument(cibles, titre, orientation, typeDocument, contexte()),
      );
      if (resultat.message) onMessage(`${resultat.message} (${libelle(orientation)})`);
      else onMessage(resultat.ok ? `Impression prête (${libelle(orientation)}).` : 'Impression impossible.');
    } catch (erreur) {
      onMessage(`Erreur impression : ${texteErreur(erreur)}`);
    }
  };

  const exporterAvec = async (
    cibles: readonly Enregistrement[],
    typeDocument: TypeDocument,
    titre: string,
    ouvrirApres: boolean,
  ) => {
    const orientation = orientationDe(typeDocument);
    try {
      const { demandeDocument, exporterDemandePdf } = await operations();
      // The worker builds the description itself: a long state is never built on this thread.
      const demandePdf = demandeDocument(cibles, titre, orientation, typeDocument, contexte());
      const resultat = await avecProgression((options) =>
        exporterDemandePdf(demandePdf, `${config.id}-${orientation}-${Date.now()}.pdf`, ouvrirApres, options),
      );
      if (resultat.message) onMessage(`${resultat.message} (${libelle(orientation)})`);
      else
        onMessage(resultat.ok ? `Export PDF terminé (${libelle(orientation)}).` : "Échec de l'export PDF.");
    } catch (erreur) {
      onMessage(
        estAnnulation(erreur) ? MESSAGE_ANNULATION_PDF : `Erreur export PDF : ${texteErreur(erreur)}`,
      );
    }
  };

  const ficheVierge = async () => {
    const orientation = listeChangee ? orientationListe : lireOrientation('vierge');
    try {
      const { exporterFicheVierge } = await operations();
      const resultat = await avecProgression((options) =>
        exporterFicheVierge(config, structure, orientation, new Date(), options),
      );
      if (resultat.message) onMessage(`${resultat.message} (${libelle(orientation)})`);
      else
        onMessage(
          resultat.ok ? `Fiche vierge PDF générée (${libelle(orientation)}).` : 'Échec fiche vierge.',
        );
    } catch (erreur) {
      onMessage(estAnnulation(erreur) ? MESSAGE_ANNULATION_PDF : 'Échec fiche vierge.');
    }
  };

  const whatsapp = (enregistrement: Enregistrement) => {
    recapitulatifWhatsApp(config, enregistrement, structure.nomOrganisme, devise);
    onMessage('WhatsApp ouvert avec le récapitulatif de la fiche.');
  };

  const fermer = useCallback(() => setDemande(null), []);

  // One context per request: the viewer rebuilds its description when the context changes, and a PDF's
  // progress redraws this view many times a second.
  const contexteVisionneuse = useMemo(
    (): ContexteDocument | null =>
      demande
        ? {
            module: config,
            structure,
            devise,
            reglages: lireReglagesAlignement(config.id),
            aujourdhui: new Date(),
          }
        : null,
    [demande, config, structure, devise],
  );

  const partagerPdf = async (orientation: Orientation, nom: string) => {
    if (!demande || !contexteVisionneuse) return '';
    try {
      const { demandeDocument, genererPdfDemande, partagerPdf: partager } = await operations();
      const demandePdf = demandeDocument(
        demande.cibles,
        demande.titre,
        orientation,
        demande.typeDocument,
        contexteVisionneuse,
      );
      const { base64 } = await avecProgression((options) => genererPdfDemande(demandePdf, options));
      return (await partager(nom, 'application/pdf', base64)).message;
    } catch (erreur) {
      if (estAnnulation(erreur)) return MESSAGE_ANNULATION_PDF;
      throw erreur;
    }
  };

  const unSeul = demande && demande.cibles.length === 1 ? demande.cibles[0] : undefined;
  const visionneuse =
    demande && contexteVisionneuse ? (
      <Suspense fallback={null}>
        <VisionneuseModule
          demande={demande}
          orientation={orientationDe(demande.typeDocument)}
          contexte={contexteVisionneuse}
          statutOperation={message}
          onChangerOrientation={(o) => changerOrientation(demande.typeDocument, o)}
          onImprimer={() => imprimer(demande.cibles, demande.typeDocument, demande.titre)}
          onTelechargerPdf={() => exporterAvec(demande.cibles, demande.typeDocument, demande.titre, false)}
          onOuvrirExterne={() => exporterAvec(demande.cibles, demande.typeDocument, demande.titre, true)}
          onPartager={unSeul ? () => whatsapp(unSeul) : undefined}
          onPartagerPdf={partagerPdf}
          progression={progression}
          onAnnulerPdf={annulerPdf}
          onFermer={fermer}
        />
      </Suspense>
    ) : progression ? (
      <ProgressionPdf texte={progression} onAnnuler={annulerPdf} flottante />
    ) : null;

  return {
    orientationListe,
    orientationFiche,
    changerOrientation,
    imprimer: (cibles, typeDocument) => imprimer(cibles, typeDocument),
    exporter: (cibles, typeDocument, ouvrirApres = false) =>
      exporterAvec(cibles, typeDocument, titreDe(typeDocument), ouvrirApres),
    exporterSelection: (cibles) => exporterAvec(cibles, 'liste', `${config.nom} — Sélection`, false),
    ficheVierge,
    whatsapp,
    ouvrirApercu: (cibles, typeDocument) =>
      setDemande({ titre: titreDe(typeDocument), cibles, typeDocument }),
    ouvert: demande !== null,
    fermer,
    visionneuse,
  };
}
