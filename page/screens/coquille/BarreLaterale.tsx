import type { ActionEntree, Entree } from './entrees-menu';
import { Icone } from '../commun/Icone';

interface Props {
  readonly entrees: readonly Entree[];
  readonly replie: boolean;
  onAction(action: ActionEntree): void;
}

/** The side bar from 640px: short names under the icons, labelled from 1280px where the tables have room. */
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
          <span className="dorven-nav-label dorven-nav-label-long">{entree.libelle}</span>
          <span className="dorven-nav-label dorven-nav-label-court">
            {entree.libelleCourt ?? entree.libelle}
          </span>
        </button>
      ))}
    </nav>
  );
}
