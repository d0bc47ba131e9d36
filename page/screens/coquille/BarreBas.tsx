import type { ActionEntree, Entree } from './entrees-menu';
import { Icone } from '../commun/Icone';

interface Props {
  readonly entrees: readonly Entree[];
  readonly visible: boolean;
  readonly idMenuPlus: string;
  onAction(action: ActionEntree): void;
}

/** The phone bottom bar: the first three modules and "Plus". */
export function BarreBas({ entrees, visible, idMenuPlus, onAction }: Props) {
  return (
    <nav className={`dorven-bnav${visible ? '' : ' dorven-bnav-hidden'}`} aria-label="Navigation mobile">
      {entrees.map((entree) => {
        const plus = entree.action.genre === 'plus';
        return (
          <button
            key={entree.cle}
            type="button"
            className={`dorven-nav-btn${entree.actif ? ' actif' : ''}`}
            data-testid={plus ? 'btn-nav-plus' : `btn-nav-${entree.cle}`}
            aria-expanded={plus ? entree.actif : undefined}
            aria-controls={plus && entree.actif ? idMenuPlus : undefined}
            aria-current={!plus && entree.actif ? 'page' : undefined}
            onClick={() => onAction(entree.action)}
          >
            <Icone nom={entree.icone} />
            <span className="dorven-nav-label">{entree.libelle}</span>
          </button>
        );
      })}
    </nav>
  );
}
