import { Fragment, useEffect, useState } from 'react';
import type { ActionEntree, SectionMenu } from './entrees-menu';
import { Icone } from '../commun/Icone';

interface Props {
  readonly id: string;
  readonly libelle: string;
  readonly classe: 'dorven-menu-modules' | 'dorven-menu-plus';
  readonly sections: readonly SectionMenu[];
  onAction(action: ActionEntree): void;
  onFermer(): void;
}

/** One of the two floating menus, over a transparent layer that closes it when pressed. */
export function MenuFlottant({ id, libelle, classe, sections, onAction, onFermer }: Props) {
  // Closed by Escape or a press outside, the menu gives the keyboard back to the button that opened it rather
  // than to the top of the page; a choice that moves elsewhere keeps its own focus.
  const [ouvreur] = useState(() =>
    document.activeElement instanceof HTMLElement ? document.activeElement : null,
  );
  useEffect(
    () => () => {
      const actif = document.activeElement;
      if (actif && actif !== document.body && actif.isConnected) return;
      if (ouvreur?.isConnected && ouvreur.getClientRects().length > 0) ouvreur.focus({ preventScroll: true });
    },
    [ouvreur],
  );
  return (
    <>
      <div className="dorven-menu-voile" onClick={onFermer} aria-hidden="true" />
      <nav id={id} className={`dorven-menu ${classe}`} aria-label={libelle}>
        {sections.map((section) => (
          <Fragment key={section.titre}>
            <div className="dorven-menu-section">{section.titre}</div>
            {section.entrees.map((entree) => (
              <button
                key={entree.cle}
                type="button"
                className={`dorven-menu-item${entree.actif ? ' actif' : ''}${entree.destructif ? ' destructif' : ''}`}
                aria-current={entree.actif ? 'page' : undefined}
                onClick={() => onAction(entree.action)}
              >
                <Icone nom={entree.icone} />
                {entree.libelle}
              </button>
            ))}
          </Fragment>
        ))}
      </nav>
    </>
  );
}
