import { Icone } from '../commun/Icone';

interface Props {
  readonly titre: string;
  readonly boutonAccueil: boolean;
  onRetour(evenement: { readonly detail: number }): void;
  onAccueil(): void;
}

/** The phone bar under the header on screens that have one: back, title, home. */
export function BarreContextuelle({ titre, boutonAccueil, onRetour, onAccueil }: Props) {
  return (
    <div className="dorven-contextbar">
      <button type="button" className="dorven-header-btn" onClick={onRetour}>
        <Icone nom="chevron-gauche" />
        Retour
      </button>
      <span className="dorven-contextbar-titre">{titre}</span>
      {boutonAccueil ? (
        <button type="button" className="dorven-header-btn" onClick={onAccueil}>
          <Icone nom="accueil" />
          Accueil
        </button>
      ) : (
        <span className="dorven-contextbar-vide" />
      )}
    </div>
  );
}
