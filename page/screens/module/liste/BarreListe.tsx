// The list bar: search field, status filter and the add button.
import type { DefinitionModule } from '../../../definition';
import { FILTRE_TOUS } from '../../../engine/liste-recherche';

interface ProprietesBarreListe {
  readonly module: DefinitionModule;
  readonly recherche: string;
  readonly onRecherche: (recherche: string) => void;
  readonly filtreStatut: string;
  readonly onFiltreStatut: (filtre: string) => void;
  /** Absent without the right to write. */
  readonly onAjouter: (() => void) | undefined;
}

export function BarreListe(p: ProprietesBarreListe) {
  // The filter works on the module's first status field.
  const options = p.module.champs.find((c) => c.type === 'statut')?.options ?? [];
  return (
    <div className="dorven-liste-barre">
      <input
        type="search"
        className="dorven-input dorven-liste-recherche"
        placeholder="Rechercher…"
        aria-label={`Rechercher dans ${p.module.nom}`}
        value={p.recherche}
        onChange={(evenement) => p.onRecherche(evenement.target.value)}
      />
      {options.length > 0 && (
        <select
          className="dorven-input dorven-liste-filtre"
          aria-label="Filtrer par statut"
          value={p.filtreStatut}
          onChange={(evenement) => p.onFiltreStatut(evenement.target.value)}
        >
          <option value={FILTRE_TOUS}>Tous</option>
          {options.map((option) => (
            <option key={option} value={option}>
              {option}
            </option>
          ))}
        </select>
      )}
      {p.onAjouter && (
        <button
          type="button"
          className="dorven-btn-add"
          aria-label={`Ajouter ${p.module.objetCentral}`}
          title={`Ajouter ${p.module.objetCentral}`}
          onClick={p.onAjouter}
        >
          +
        </button>
      )}
    </div>
  );
}
