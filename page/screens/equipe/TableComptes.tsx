import type { Compte } from '../../security/comptes';
import { libelleRole } from '../../team/collaborateurs';

interface Props {
  readonly comptes: readonly Compte[];
  readonly occupe: boolean;
  onInviter(compte: Compte): void;
  onBasculer(compte: Compte): void;
}

export function TableComptes({ comptes, occupe, onInviter, onBasculer }: Props) {
  return (
    <div className="dorven-table-wrap dorven-cartes-wrap">
      <table className="dorven-table dorven-table-cartes" data-testid="table-comptes">
        <thead>
          <tr>
            <th>Identifiant</th>
            <th>Nom</th>
            <th>Rôle</th>
            <th>Premier accès</th>
            <th>Statut</th>
            <th>Actions</th>
          </tr>
        </thead>
        <tbody>
          {comptes.map((c) => {
            const maitre = c.role === 'proprietaire';
            return (
              <tr key={c.id} data-identifiant={c.identifiant}>
                <td data-libelle="Identifiant">{c.identifiant}</td>
                <td data-libelle="Nom">{c.nom_complet}</td>
                <td data-libelle="Rôle">{libelleRole(c.role)}</td>
                <td data-libelle="Premier accès">
                  {maitre ? (
                    '—'
                  ) : c.premier_acces === true ? (
                    <span className="dorven-badge orange">À personnaliser</span>
                  ) : (
                    <span className="dorven-badge vert">Personnalisé</span>
                  )}
                </td>
                <td data-libelle="Statut">
                  <span className={`dorven-badge ${c.actif ? 'vert' : 'rouge'}`}>
                    {c.actif ? 'Actif' : 'Révoqué'}
                  </span>
                </td>
                <td className="dorven-equipe-actions" data-libelle="Actions">
                  {maitre ? (
                    'Maître'
                  ) : (
                    <>
                      {c.actif && (
                        <button
                          type="button"
                          className="dorven-btn"
                          disabled={occupe}
                          onClick={() => onInviter(c)}
                        >
                          Inviter (15 min)
                        </button>
                      )}
                      <button
                        type="button"
                        className={`dorven-btn ${c.actif ? 'destructif' : ''}`}
                        disabled={occupe}
                        onClick={() => onBasculer(c)}
                      >
                        {c.actif ? 'Révoquer' : 'Réactiver'}
                      </button>
                    </>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
