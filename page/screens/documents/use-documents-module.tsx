// The documents of one module view: the current orientations of record sheets and summary states, the
// print, export, blank-form and WhatsApp actions with their messages, and the viewer request.
import { useCallback, useMemo, useState, type ReactNode } from 'react';
import type { DefinitionModule } from '../../definition';
import { construireDocument, titreEtat, type TypeDocument } from '../../documents/construire-document';
import { exporterFicheVierge, exporterPdf } from '../../documents/export-pdf';
import { imprimerDocument } from '../../documents/impression';
import { PARAMETRES_PAGE, type Orientation, type StructureDocument } from '../../documents/modele';
import { genererPdfBase64 } from '../../documents/moteur-pdf';
import { partagerPdf, recapitulatifWhatsApp } from '../../documents/partage';
import { ecrireOrientation, lireOrientation } from '../../documents/preferences-orientation';
import type { Enregistrement } from '../../engine/types';
import { lireReglagesAlignement } from '../module/liste/stockage-alignement';
import { Visionneuse } from './Visionneuse';

interface Demande {
  readonly titre: string;
  readonly cibles: readonly Enregistrement[];
  readonly typeDocument: TypeDocument;
}

export interface DocumentsModule {
  readonly orientationListe: Orientation;
  readonly orientationFiche: Orientation;
  changerOrientation(genre: TypeDocument, orientation: Orientation): void;
  imprimer(cibles: readonly Enregistrement[], typeDocument: TypeDocument): void;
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

function texteErreur(erreur: unknown): string {
  return erreur instanceof Error ? erreur.message : String(erreur);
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
  const [demande, setDemande] = useState<Demande | null>(null);

  const orientationDe = (typeDocument: TypeDocument) =>
    typeDocument === 'fiche' ? orientationFiche : orientationListe;
  const libelle = (orientation: Orientation) => PARAMETRES_PAGE[orientation].libelleMessage;

  const decrire = useCallback(
    (
      cibles: readonly Enregistrement[],
      titre: string,
      orientation: Orientation,
      typeDocument: TypeDocument,
    ) =>
      construireDocument(cibles, titre, orientation, typeDocument, {
        module: config,
        structure,
        devise,
        reglages: lireReglagesAlignement(config.id),
        aujourdhui: new Date(),
      }),
    [config, structure, devise],
  );
  const titreDe = (typeDocument: TypeDocument) =>
    typeDocument === 'fiche' ? config.objetCentral : titreEtat(config);

  const changerOrientation = (genre: TypeDocument, orientation: Orientation) => {
    ecrireOrientation(genre, orientation);
    if (genre === 'fiche') setOrientationFiche(orientation);
    else {
      setOrientationListe(orientation);
      setListeChangee(true);
    }
  };

  const imprimer = (
    cibles: readonly Enregistrement[],
    typeDocument: TypeDocument,
    titre = titreDe(typeDocument),
  ) => {
    const orientation = orientationDe(typeDocument);
    try {
      const resultat = imprimerDocument(decrire(cibles, titre, orientation, typeDocument));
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
      const resultat = await exporterPdf(
        decrire(cibles, titre, orientation, typeDocument),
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

  const description = useMemo(
    () =>
      demande &&
      decrire(
        demande.cibles,
        demande.titre,
        demande.typeDocument === 'fiche' ? orientationFiche : orientationListe,
        demande.typeDocument,
      ),
    [demande, decrire, orientationFiche, orientationListe],
  );

  const unSeul = demande && demande.cibles.length === 1 ? demande.cibles[0] : undefined;
  const visionneuse =
    demande && description ? (
      <Visionneuse
        titre={demande.titre}
        description={description}
        fiche={demande.typeDocument === 'fiche' && demande.cibles.length === 1}
        statutOperation={message}
        onChangerOrientation={(o) => changerOrientation(demande.typeDocument, o)}
        onImprimer={() => imprimer(demande.cibles, demande.typeDocument, demande.titre)}
        onTelechargerPdf={() => exporterAvec(demande.cibles, demande.typeDocument, demande.titre, false)}
        onOuvrirExterne={() => exporterAvec(demande.cibles, demande.typeDocument, demande.titre, true)}
        onPartager={unSeul ? () => whatsapp(unSeul) : undefined}
        onPartagerPdf={async () => {
          const { base64 } = await genererPdfBase64(description);
          const orientation = description.orientation ?? 'portrait';
          return (await partagerPdf(`${config.id}-${orientation}.pdf`, 'application/pdf', base64)).message;
        }}
        onFermer={fermer}
      />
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
