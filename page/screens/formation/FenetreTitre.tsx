import { useId, useRef } from 'react';
import {
  FONCTION_MANAGER,
  IMAGE_CACHET_EDITEUR,
  IMAGE_LOGO_EDITEUR,
  IMAGE_SIGNATURE_MANAGER,
  MOT_EDITEUR,
  NUMERO_ASSISTANCE,
  SIGNATAIRE_EDITEUR,
  SLOGAN_EDITEUR,
  VILLE_DELIVRANCE,
} from '../../formation/identite-editeur';
import {
  intituleFenetreTitre,
  intituleTitre,
  phraseFenetreTitre,
  type DemandeTitre,
} from '../../formation/titre';
import { FenetreModale } from '../commun/FenetreModale';
import { Icone } from '../commun/Icone';

interface Props {
  readonly demande: DemandeTitre;
  readonly occupe: boolean;
  /** Why the last PDF could not be produced, shown under the preview. */
  readonly erreur: string;
  onTelecharger(): void;
  onFermer(): void;
}

/** A certificate or the diploma on screen, with its PDF download. */
export function FenetreTitre({ demande, occupe, erreur, onTelecharger, onFermer }: Props) {
  const fermer = useRef<HTMLButtonElement>(null);
  const idTitre = useId();
  // Modal for the keyboard too: Tab stays inside, Escape closes, the focus goes back to the opening button.
  return (
    <FenetreModale
      classe="dorven-modal dorven-modal-titre"
      libelle="Titre officiel DORVEN"
      descriptionId={idTitre}
      onEchap={onFermer}
      focusInitial={fermer}
    >
      <div className="dorven-dialogue-entete">
        <h2 id={idTitre} className="dorven-modal-title">
          {intituleFenetreTitre(demande.typeTitre)}
        </h2>
        <button ref={fermer} type="button" className="dorven-btn" onClick={onFermer}>
          <Icone nom="fermer" />
          Fermer
        </button>
      </div>
      <div className="dorven-doc-preview dorven-doc-titre">
        <div className="dorven-doc-titre-bande" />
        <div className="dorven-doc-header-3col">
          <div>
            <div className="dorven-doc-titre-editeur">{MOT_EDITEUR}</div>
            <div className="dorven-doc-titre-slogan">{SLOGAN_EDITEUR}</div>
            <div className="dorven-doc-titre-contact">{NUMERO_ASSISTANCE}</div>
          </div>
          <img className="dorven-doc-titre-logo" src={IMAGE_LOGO_EDITEUR} alt={`Logo ${MOT_EDITEUR}`} />
          <div className="dorven-doc-titre-mentions">
            <div>
              <strong>Réf. :</strong> {demande.reference}
            </div>
            <div>Réussite : {demande.dateReussite}</div>
            <div>Délivré le : {demande.dateDelivrance}</div>
          </div>
        </div>
        <h3 className="dorven-doc-titre-intitule">{intituleTitre(demande.typeTitre)}</h3>
        <p className="dorven-doc-titre-apprenant">{demande.apprenant}</p>
        <p className="dorven-doc-titre-phrase">{phraseFenetreTitre(demande)}</p>
        <div className="dorven-doc-titre-signature">
          <div className="dorven-doc-titre-lieu">
            Fait à {VILLE_DELIVRANCE}, le {demande.dateDelivrance}
          </div>
          <div className="dorven-doc-titre-pour">POUR {MOT_EDITEUR}</div>
          <div className="dorven-doc-titre-fonction">{FONCTION_MANAGER}</div>
          <div className="dorven-doc-titre-visuels">
            <img
              className="dorven-doc-titre-signature-image"
              src={IMAGE_SIGNATURE_MANAGER}
              alt="Signature officielle du Manager DORVEN"
            />
            <img
              className="dorven-doc-titre-cachet"
              src={IMAGE_CACHET_EDITEUR}
              alt="Cachet circulaire officiel DORVEN"
            />
          </div>
          <div className="dorven-doc-titre-trait" />
          <div className="dorven-doc-titre-signataire">{SIGNATAIRE_EDITEUR}</div>
        </div>
      </div>
      {erreur && (
        <p className="dorven-info dorven-erreur" role="alert">
          {erreur}
        </p>
      )}
      <div className="dorven-modal-actions">
        <button
          type="button"
          className="dorven-btn primaire"
          data-testid="telecharger-titre-pdf"
          disabled={occupe}
          onClick={onTelecharger}
        >
          <Icone nom="exporter" />
          Télécharger en PDF officiel
        </button>
      </div>
    </FenetreModale>
  );
}
