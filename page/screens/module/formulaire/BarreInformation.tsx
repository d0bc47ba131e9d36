interface Props {
  message: string;
  onFermer(): void;
}

/** The module's information bar: the current message and "Fermer", which clears it. */
export function BarreInformation({ message, onFermer }: Props) {
  if (message === '') return null;
  return (
    <div className="dorven-info dorven-barre-info" role="status">
      <span className="dorven-barre-info-texte">{message}</span>
      <button type="button" className="dorven-btn" onClick={onFermer}>
        Fermer
      </button>
    </div>
  );
}
