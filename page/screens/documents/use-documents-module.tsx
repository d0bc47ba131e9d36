// The documents of one module view: the current orientations of record sheets and summary states, the
// print, export, blank-form and WhatsApp actions with their messages, and the viewer request. The builders,
// renderings and viewer are fetched on first use.
import { lazy, Suspense, useCallback, useState, type ReactNode } from 'react';
import type { DefinitionModule } from '../../definition';
import type { ContexteDocument, TypeDocument } from '../../documents/construire-document';
import { PARAMETRES_PAGE, titreEtat, type Orientation, type StructureDocument } from '../../documents/modele';
import { recapitulatifWhatsApp } from '../../documents/partage';
import { ecrireOrientation, lireOrientation } from '../../documents/preferences-orientation';
import type { Enregistrement } from '../../engine/types';
import { lireReglagesAlignement } from '../module/liste/stockage-alignement';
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
      const { construireDocument, exporterPdf } = await operations();
      const resultat = await exporterPdf(
        construireDocument(cibles, titre, orientation, typeDocument, contexte()),
        `${config.id}-${orientation}-${Date.now()}.pdf`,
        ouvrirApres,
      );
      if (resultat.message) onMessage(`${resultat.message} (${libelle(orientation)})`);
      else
        onMessage(resultat.ok ? `Export PDF terminé (${libelle(orientation)}).` : "Échec de l'export PDF.");
    } catch (erreur) {
      onMessage(`Erreur export PDF : ${texteErreur(erreur)}`);
    }
  };

  const ficheVierge = async () => {
    const orientation = listeChangee ? orientationListe : lireOrientation('vierge');
    try {
      const { exporterFicheVierge } = await operations();
      const resultat = await exporterFicheVierge(config, structure, orientation);
      if (resultat.message) onMessage(`${resultat.message} (${libelle(orientation)})`);
      else
        onMessage(
          resultat.ok ? `Fiche vierge PDF générée (${libelle(orientation)}).` : 'Échec fiche vierge.',
        );
    } catch {
      onMessage('Échec fiche vierge.');
    }
  };

  const whatsapp = (enregistrement: Enregistrement) => {
    recapitulatifWhatsApp(config, enregistrement, structure.nomOrganisme, devise);
    onMessage('WhatsApp ouvert avec le récapitulatif de la fiche.');
  };

  const fermer = useCallback(() => setDemande(null), []);

  const unSeul = demande && demande.cibles.length === 1 ? demande.cibles[0] : undefined;
  const visionneuse = demande ? (
    <Suspense fallback={null}>
      <VisionneuseModule
        demande={demande}
        orientation={orientationDe(demande.typeDocument)}
        contexte={contexte()}
        statutOperation={message}
        onChangerOrientation={(o) => changerOrientation(demande.typeDocument, o)}
        onImprimer={() => imprimer(demande.cibles, demande.typeDocument, demande.titre)}
        onTelechargerPdf={() => exporterAvec(demande.cibles, demande.typeDocument, demande.titre, false)}
        onOuvrirExterne={() => exporterAvec(demande.cibles, demande.typeDocument, demande.titre, true)}
        onPartager={unSeul ? () => whatsapp(unSeul) : undefined}
        onFermer={fermer}
      />
    </Suspense>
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
