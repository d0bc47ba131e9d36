import type { DefinitionModule } from '../../../definition';

interface Props {
  config: DefinitionModule;
  vue: 'formulaire' | 'fiche';
  edition: boolean;
  onQuitter(): void;
}

/**
 * Outside the list: on phones the contextual bar ("Retour", the view's title, "Annuler" or "Fermer"); on wider
 * screens the module heading with "Retour à la liste". All three buttons leave the view the same way.
 */
export function EnteteVue({ config, vue, edition, onQuitter }: Props) {
  const titre =
    vue === 'fiche'
      ? `Fiche · ${config.objetCentral}`
      : `${edition ? 'Modifier' : 'Nouveau'} · ${config.objetCentral}`;
  return (
    <>
      <div className="dorven-contextbar dorven-phone-only">
        <button type="button" className="dorven-btn" onClick={onQuitter}>
          Retour
        </button>
        <div className="dorven-contextbar-titre">{titre}</div>
        <button type="button" className="dorven-btn" onClick={onQuitter}>
          {vue === 'formulaire' ? 'Annuler' : 'Fermer'}
        </button>
      </div>
      <div className="dorven-module-entete dorven-hide-phone">
        <h1 className="dorven-module-titre">{config.nom}</h1>
        <button type="button" className="dorven-btn" onClick={onQuitter}>
          Retour à la liste
        </button>
      </div>
    </>
  );
}
