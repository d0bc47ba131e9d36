import { droitsRole } from '../../engine/droits';
import type { EtatCollaborateur } from '../../team/collaborateur/etat-collaborateur';

interface Props {
  readonly etat: EtatCollaborateur;
  onSynchroniser(): void;
  onDeconnexion(): void;
  onConflits(): void;
}

/** Above the header on every screen while a collaborator is signed in: link state, queue and conflicts. */
export function BanniereCollaborateur({ etat, onSynchroniser, onDeconnexion, onConflits }: Props) {
  const { compte, enLigne, file, conflits } = etat;
  return (
    <div
      className={`dorven-banniere-wifi${enLigne ? '' : ' hors-ligne'}`}
      data-testid="banniere-wifi-secondaire"
      role="status"
    >
      <span className="dorven-banniere-wifi-texte">
        <strong data-testid="statut-wifi-secondaire">
          {enLigne ? 'Connecté au Wi-Fi équipe' : 'Hors ligne (brouillons locaux actifs)'}
        </strong>
        {compte && ` · ${compte.nom_complet} (${droitsRole(compte.role).libelle})`}
        {file.length > 0 && (
          <span data-testid="compteur-brouillons-wifi"> · {file.length} opération(s) en attente</span>
        )}
      </span>
      <span className="dorven-banniere-wifi-actions">
        {conflits.length > 0 && (
          <button type="button" data-testid="btn-conflits-wifi" onClick={onConflits}>
            {conflits.length} conflit(s) à arbitrer
          </button>
        )}
        <button type="button" data-testid="btn-sync-wifi-maintenant" onClick={onSynchroniser}>
          Synchroniser
        </button>
        <button type="button" data-testid="btn-deconnexion-wifi" onClick={onDeconnexion}>
          Déconnexion
        </button>
      </span>
    </div>
  );
}
