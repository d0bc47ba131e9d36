// What replaces the table while loading, when the module has no record, and when nothing matches.

interface ProprietesEtatsListe {
  readonly nom: string;
  readonly chargement: boolean;
  readonly aucunEnregistrement: boolean;
  readonly onCreer: (() => void) | undefined;
  readonly onEffacerFiltres: () => void;
}

export function EtatListe(p: ProprietesEtatsListe) {
  if (p.chargement)
    return <div className="dorven-card dorven-liste-vide">Chargement des données locales...</div>;
  if (p.aucunEnregistrement)
    return (
      <div className="dorven-card dorven-liste-vide">
        <p>Aucun élément enregistré dans {p.nom}.</p>
        {p.onCreer && (
          <button type="button" className="dorven-btn primaire" onClick={p.onCreer}>
            Créer le premier élément
          </button>
        )}
      </div>
    );
  return (
    <div className="dorven-card dorven-liste-vide">
      <p>Aucun résultat ne correspond à votre recherche ou à vos filtres.</p>
      <button type="button" className="dorven-btn" onClick={p.onEffacerFiltres}>
        Effacer les filtres
      </button>
    </div>
  );
}
