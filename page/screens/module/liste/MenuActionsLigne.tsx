// The action menu of one phone row: a small dialog whose every entry, and any press outside it, closes it.
import { useEffect, useRef } from 'react';
import { libelleEnregistrement } from '../../../engine/libelle-enregistrement';
import type { Enregistrement } from '../../../engine/types';
import { FenetreModale } from '../../commun/FenetreModale';

export interface ActionsLigne {
  readonly onOuvrir: (enregistrement: Enregistrement) => void;
  /** Absent without the right to write. */
  readonly onModifier: ((enregistrement: Enregistrement) => void) | undefined;
  /** Absent without the right to delete; the label names the record in the confirmation. */
  readonly onSupprimer: ((ids: string[], libelle: string) => void) | undefined;
  /** The record sheet in the internal viewer, and printed. */
  readonly onApercuPdf?: ((enregistrement: Enregistrement) => void) | undefined;
  readonly onImprimerA4?: ((enregistrement: Enregistrement) => void) | undefined;
  /** Module id, for the test identifiers of the document entries. */
  readonly moduleId?: string;
}

interface ProprietesMenu extends ActionsLigne {
  readonly enregistrement: Enregistrement;
  readonly onFermer: () => void;
}

export function MenuActionsLigne({
  enregistrement,
  onFermer,
  onOuvrir,
  onModifier,
  onSupprimer,
  onApercuPdf,
  onImprimerA4,
  moduleId,
}: ProprietesMenu) {
  const libelle = libelleEnregistrement(enregistrement);
  const premier = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    // The application's back action closes the menu before it reaches anything else.
    const retour = (evenement: Event) => {
      if (evenement.defaultPrevented) return;
      evenement.preventDefault();
      onFermer();
    };
    window.addEventListener('dorven-back-module', retour);
    return () => window.removeEventListener('dorven-back-module', retour);
  }, [onFermer]);

  const choisir = (action: () => void) => () => {
    onFermer();
    action();
  };

  return (
    <FenetreModale
      classe="dorven-menu-ligne"
      classeFond="dorven-menu-ligne-fond"
      libelle={`Actions — ${libelle}`}
      onEchap={onFermer}
      onFond={onFermer}
      focusInitial={premier}
    >
      <div className="dorven-menu-ligne-barre">
        <button type="button" className="dorven-btn" onClick={onFermer}>
          Retour
        </button>
        <strong className="dorven-menu-ligne-titre">{libelle}</strong>
        <button type="button" className="dorven-btn" onClick={onFermer}>
          Fermer
        </button>
      </div>
      <button
        ref={premier}
        type="button"
        className="dorven-menu-item"
        onClick={choisir(() => onOuvrir(enregistrement))}
      >
        <img className="dorven-icon" src="./icones/apercu.svg" alt="" />
        Ouvrir la fiche détaillée
      </button>
      {onModifier && (
        <button
          type="button"
          className="dorven-menu-item"
          onClick={choisir(() => onModifier(enregistrement))}
        >
          <img className="dorven-icon" src="./icones/crayon.svg" alt="" />
          Modifier l&apos;enregistrement
        </button>
      )}
      {onApercuPdf && (
        <button
          type="button"
          className="dorven-menu-item"
          data-testid={`action-pdf-ligne-${moduleId ?? ''}`}
          onClick={choisir(() => onApercuPdf(enregistrement))}
        >
          <img className="dorven-icon" src="./icones/document.svg" alt="" />
          Consulter / PDF A4 interne
        </button>
      )}
      {onImprimerA4 && (
        <button
          type="button"
          className="dorven-menu-item"
          onClick={choisir(() => onImprimerA4(enregistrement))}
        >
          <img className="dorven-icon" src="./icones/imprimer.svg" alt="" />
          Imprimer A4
        </button>
      )}
      {onSupprimer && (
        <button
          type="button"
          className="dorven-menu-item destructif"
          onClick={choisir(() => onSupprimer([enregistrement.id], libelle))}
        >
          <img className="dorven-icon" src="./icones/corbeille.svg" alt="" />
          Supprimer
        </button>
      )}
    </FenetreModale>
  );
}
