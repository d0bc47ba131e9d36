import { useRef } from 'react';
import { FenetreModale } from '../commun/FenetreModale';

interface Props {
  onContinuer(): void;
  onQuitter(): void;
}

/** Asked before leaving a module whose form holds unsaved input. */
export function DialogueGarde({ onContinuer, onQuitter }: Props) {
  const continuer = useRef<HTMLButtonElement>(null);
  return (
    <FenetreModale
      classe="dorven-modal dorven-modal-garde"
      role="alertdialog"
      titreId="garde-titre"
      descriptionId="garde-texte"
      onEchap={onContinuer}
      focusInitial={continuer}
    >
      <h2 id="garde-titre" className="dorven-modal-title">
        Modifications non enregistrées
      </h2>
      <p id="garde-texte">
        Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce
        formulaire ou quitter sans enregistrer ?
      </p>
      <div className="dorven-modal-actions">
        <button ref={continuer} type="button" className="dorven-btn primaire" onClick={onContinuer}>
          Continuer la saisie
        </button>
        <button type="button" className="dorven-btn destructif" onClick={onQuitter}>
          Quitter sans enregistrer
        </button>
      </div>
    </FenetreModale>
  );
}
