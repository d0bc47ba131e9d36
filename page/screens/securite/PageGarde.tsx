import type { ReactNode } from 'react';
import { APPLICATION } from '../../definition';
import { IMAGE_LOGO_APPLICATION, IMAGE_LOGO_EDITEUR_GARDE } from '../demarrage/ressources-depart';

/** The reduced header and centred column under which the start gates (initialisation, lock) are shown. */
export function PageGarde({ children }: { children: ReactNode }) {
  return (
    <div className="dorven-garde">
      <header className="dorven-header">
        <div className="dorven-header-start">
          <img
            className="dorven-header-logo"
            src={IMAGE_LOGO_APPLICATION}
            alt={`Logo HDR ${APPLICATION.nom}`}
          />
          <img
            className="dorven-header-logo-editeur dorven-desktop-only"
            src={IMAGE_LOGO_EDITEUR_GARDE}
            alt="Logo officiel DORVEN"
          />
          <span className="dorven-header-title">{APPLICATION.nom}</span>
        </div>
      </header>
      <main className="dorven-garde-contenu">{children}</main>
    </div>
  );
}
