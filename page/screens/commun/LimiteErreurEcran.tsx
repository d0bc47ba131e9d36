import { Component, type ErrorInfo, type ReactNode } from 'react';

interface Props {
  readonly children: ReactNode;
  onAccueil(): void;
}

interface Etat {
  readonly message: string | null;
}

/**
 * Keeps a fault of one screen inside that screen: without it React unmounts the whole page, and the user is
 * left with a blank window until a reload. The shell mounts a fresh boundary on every navigation.
 */
export class LimiteErreurEcran extends Component<Props, Etat> {
  override state: Etat = { message: null };

  static getDerivedStateFromError(erreur: unknown): Etat {
    return { message: erreur instanceof Error ? erreur.message : String(erreur) };
  }

  override componentDidCatch(erreur: unknown, info: ErrorInfo): void {
    console.error('Écran interrompu', erreur, info.componentStack);
  }

  override render(): ReactNode {
    if (this.state.message === null) return this.props.children;
    return (
      <div className="dorven-chargement dorven-erreur" role="alert" data-testid="erreur-ecran">
        <p>Cet écran n’a pas pu s’afficher : {this.state.message}</p>
        <p>Vos données ne sont pas touchées. Revenez à l’accueil puis rouvrez l’écran.</p>
        <button type="button" className="dorven-btn" onClick={this.props.onAccueil}>
          Revenir à l’accueil
        </button>
      </div>
    );
  }
}
