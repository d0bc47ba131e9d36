import type { ActionEntree, Entree } from './entrees-menu';
import { Icone } from '../commun/Icone';

interface Props {
  readonly entrees: readonly Entree[];
  readonly replie: boolean;
  onAction(action: ActionEntree): void;
}

/** The side bar from 640px: labelled on desktop, short names under the icons on tablets. */
export function BarreLaterale({ entrees, replie, onAction }: Props) {
  return (
    <nav className={`dorven-sidebar${replie ? ' replie' : ''}`} aria-label="Navigation latérale">
      {entrees.map((entree) => (
        <button
          key={entree.cle}
          type="button"
          className={`dorven-nav-btn${entree.actif ? ' actif' : ''}`}
          title={entree.libelle}
          data-testid={`nav-${entree.cle}`}
          aria-current={entree.actif ? 'page' : undefined}
          onClick={() => onAction(entree.action)}
        >
          <Icone nom={entree.icone} />
          <span className="dorven-nav-label dorven-desktop-only">{entree.libelle}</span>
          <span className="dorven-nav-label dorven-tablet-only">{entree.libelleCourt ?? entree.libelle}</span>
        </button>
      ))}
    </nav>
  );
}
