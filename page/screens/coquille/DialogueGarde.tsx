import { useEffect, useRef } from 'react';
import { useModaliteClavier } from '../commun/use-modalite-clavier';

interface Props {
  onContinuer(): void;
  onQuitter(): void;
}

/** Asked before leaving a module whose form holds unsaved input. */
export function DialogueGarde({ onContinuer, onQuitter }: Props) {
  const continuer = useRef<HTMLButtonElement>(null);
  const dialogue = useRef<HTMLDivElement>(null);
  useModaliteClavier(dialogue, onContinuer);
  useEffect(() => continuer.current?.focus(), []);
  return (
    <div className="dorven-modal-backdrop">
      <div
        ref={dialogue}
        tabIndex={-1}
        className="dorven-modal dorven-modal-garde"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="garde-titre"
        aria-describedby="garde-texte"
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
      </div>
    </div>
  );
}
