import { useRef, type ReactNode } from 'react';
import { APPLICATION } from '../../definition';
import { Icone } from '../commun/Icone';
import type { Theme } from './theme';
import { useTitreAjuste } from './use-titre-ajuste';

interface Props {
  readonly telephone: boolean;
  readonly surAccueil: boolean;
  readonly theme: Theme;
  readonly identifiant: string;
  /** A collaborator's padlock ends the Wi-Fi session instead of locking the application. */
  readonly collaborateur: boolean;
  readonly menuModulesOuvert: boolean;
  readonly idMenuModules: string;
  readonly barreRepliee: boolean;
  readonly parametresVisibles: boolean;
  /** Controls that must stay in sight whatever the screen (the conflicts awaiting a choice). */
  readonly alertes?: ReactNode;
  onRetour(evenement: { readonly detail: number }): void;
  onMenuModules(): void;
  onReplier(): void;
  onTheme(): void;
  onParametres(): void;
  onVerrouiller(): void;
}

/** The sticky header; which buttons show at which width is left to the stylesheet's visibility classes. */
export function EnTete(props: Props) {
  const titre = useRef<HTMLHeadingElement>(null);
  useTitreAjuste(titre, props.telephone, APPLICATION.nom);
  const sombre = props.theme === 'sombre';
  return (
    <header className="dorven-header">
      <div className="dorven-header-start">
        {!props.surAccueil && (
          <button
            type="button"
            className="dorven-header-btn dorven-tablet-only"
            aria-label="Retour"
            title="Retour"
            onClick={props.onRetour}
          >
            <Icone nom="chevron-gauche" />
          </button>
        )}
        <button
          type="button"
          className="dorven-header-btn dorven-mobile-tablet-only"
          aria-label="Menu principal"
          aria-expanded={props.menuModulesOuvert}
          aria-controls={props.menuModulesOuvert ? props.idMenuModules : undefined}
          onClick={props.onMenuModules}
        >
          <Icone nom="menu" />
          <span className="dorven-hide-phone">Modules</span>
        </button>
        <button
          type="button"
          className="dorven-header-btn dorven-desktop-only"
          aria-expanded={!props.barreRepliee}
          onClick={props.onReplier}
        >
          <Icone nom="menu" />
          {props.barreRepliee ? 'Afficher menu' : 'Masquer menu'}
        </button>
        <img className="dorven-header-logo" src="./favicon.svg" alt={`Logo HDR ${APPLICATION.nom}`} />
        <img
          className="dorven-header-logo-editeur dorven-desktop-only"
          src="./medias/logos/logo-dorven-editeur.svg"
          alt="Logo officiel DORVEN"
        />
        <h1 ref={titre} className="dorven-header-title">
          {APPLICATION.nom}
        </h1>
      </div>
      <div className="dorven-header-end">
        {props.alertes}
        <button
          type="button"
          className="dorven-header-btn dorven-hide-phone"
          aria-label="Changer de thème"
          title={sombre ? 'Passer au thème clair' : 'Passer au thème sombre'}
          onClick={props.onTheme}
        >
          <Icone nom={sombre ? 'mode-clair' : 'mode-sombre'} />
        </button>
        {props.parametresVisibles && (
          <button
            type="button"
            className="dorven-header-btn dorven-hide-phone"
            aria-label="Paramètres"
            title="Paramètres"
            onClick={props.onParametres}
          >
            <Icone nom="parametres" />
          </button>
        )}
        <button
          type="button"
          className="dorven-header-btn"
          data-testid="bouton-verrouiller"
          aria-label={props.collaborateur ? 'Déconnecter la session Wi-Fi' : 'Verrouiller la session'}
          title={
            props.collaborateur ? `Déconnexion (${props.identifiant})` : `Verrouiller (${props.identifiant})`
          }
          onClick={props.onVerrouiller}
        >
          <Icone nom="cadenas" />
        </button>
      </div>
    </header>
  );
}
