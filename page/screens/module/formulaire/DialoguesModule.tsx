import { Dialogue } from './Dialogue';

const TEXTE_MODIFICATIONS =
  'Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos modifications ?';

interface PropsModifications {
  occupe: boolean;
  onContinuer(): void;
  onAbandonner(): void;
  onEnregistrer(): void;
}

export function DialogueModifications({
  occupe,
  onContinuer,
  onAbandonner,
  onEnregistrer,
}: PropsModifications) {
  return (
    <Dialogue titre="Modifications non enregistrées" role="alertdialog" onEchap={onContinuer}>
      <p>{TEXTE_MODIFICATIONS}</p>
      <div className="dorven-modal-actions">
        <button type="button" className="dorven-btn" onClick={onContinuer}>
          Continuer la saisie
        </button>
        <button type="button" className="dorven-btn destructif" onClick={onAbandonner}>
          Abandonner
        </button>
        <button type="button" className="dorven-btn primaire" disabled={occupe} onClick={onEnregistrer}>
          Enregistrer
        </button>
      </div>
    </Dialogue>
  );
}

interface PropsSuppression {
  libelle: string;
  occupe: boolean;
  onAnnuler(): void;
  onConfirmer(): void;
}

export function DialogueSuppression({ libelle, occupe, onAnnuler, onConfirmer }: PropsSuppression) {
  return (
    <Dialogue titre="Confirmer la suppression" role="alertdialog" onEchap={onAnnuler}>
      <p>
        Voulez-vous supprimer définitivement <strong>{libelle}</strong> ? Cette opération est enregistrée dans
        le journal d&apos;audit SHA-256.
      </p>
      <div className="dorven-modal-actions">
        <button type="button" className="dorven-btn" onClick={onAnnuler}>
          Annuler
        </button>
        <button type="button" className="dorven-btn destructif" disabled={occupe} onClick={onConfirmer}>
          Confirmer la suppression
        </button>
      </div>
    </Dialogue>
  );
}
