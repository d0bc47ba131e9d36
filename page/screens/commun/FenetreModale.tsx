// The one modal shell of the page: a backdrop over everything, a sheet named for assistive technologies, the
// focus moved in and kept in, Escape and a press on the backdrop handed to the caller, and the focus given back
// when it closes (use-modalite-clavier). Every dialog and the phone row menu are drawn inside it.
import { useEffect, useRef, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { useModaliteClavier } from './use-modalite-clavier';

interface Props {
  readonly children: ReactNode;
  /** The accessible name: the id of a visible title inside the sheet, or a text. */
  readonly titreId?: string;
  readonly libelle?: string;
  readonly descriptionId?: string;
  readonly role?: 'dialog' | 'alertdialog';
  /** What Escape does; without it Escape does nothing (a choice must be made). */
  readonly onEchap?: (() => void) | undefined;
  /** What a press on the backdrop, outside the sheet, does. */
  readonly onFond?: () => void;
  /** The sheet's classes. */
  readonly classe?: string;
  /** Classes added to the backdrop. */
  readonly classeFond?: string;
  /** The control that takes the focus when the sheet opens; the sheet itself otherwise. */
  readonly focusInitial?: RefObject<HTMLElement | null>;
  readonly testId?: string;
  /** Further data-* attributes of the sheet. */
  readonly donnees?: Readonly<Record<`data-${string}`, string>>;
}

export function FenetreModale({
  children,
  titreId,
  libelle,
  descriptionId,
  role = 'dialog',
  onEchap,
  onFond,
  classe = 'dorven-modal',
  classeFond,
  focusInitial,
  testId,
  donnees,
}: Props) {
  const feuille = useRef<HTMLDivElement>(null);
  useModaliteClavier(feuille, onEchap);
  useEffect(() => {
    focusInitial?.current?.focus({ preventScroll: true });
  }, [focusInitial]);
  return createPortal(
    <div
      className={classeFond ? `dorven-modal-backdrop ${classeFond}` : 'dorven-modal-backdrop'}
      onPointerDown={
        onFond
          ? (evenement) => {
              if (evenement.target === evenement.currentTarget) onFond();
            }
          : undefined
      }
    >
      <div
        ref={feuille}
        className={classe}
        role={role}
        aria-modal="true"
        aria-labelledby={titreId}
        aria-label={titreId ? undefined : libelle}
        aria-describedby={descriptionId}
        tabIndex={-1}
        data-testid={testId}
        {...donnees}
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
