import type { StatutWifi } from '../../platform/statut-wifi';
import { libelleRole } from '../../team/collaborateurs';
import { heureActivite, sessionsAffichees } from '../../team/sessions';
import { Icone } from '../commun/Icone';

interface Props {
  readonly statut: StatutWifi;
  readonly message: string;
  readonly occupe: boolean;
  onBasculer(): void;
  onRevoquerAppareil(token: string, libelle: string): void;
}

/** The sharing switch, the server badge, the message line and the connected devices. */
export function CartePartage({ statut, message, occupe, onBasculer, onRevoquerAppareil }: Props) {
  const sessions = sessionsAffichees(statut.sessions);
  return (
    <section className="dorven-card dorven-equipe-carte">
      <h2>Partage Wi-Fi local multi-appareils</h2>
      <p>
        Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se connectent
        via leur navigateur ou QR Code sur le même réseau Wi-Fi.
      </p>
      <div className="dorven-equipe-ligne">
        <span className={`dorven-badge ${statut.actif ? 'vert' : 'gris'}`} data-testid="badge-serveur-wifi">
          {statut.actif ? `Actif · ${statut.url_base}` : 'Serveur Wi-Fi arrêté'}
        </span>
        <button
          type="button"
          className={`dorven-btn ${statut.actif ? 'destructif' : 'primaire'}`}
          data-testid="btn-toggle-wifi"
          disabled={occupe}
          onClick={onBasculer}
        >
          <Icone nom="equipe" />{' '}
          {statut.actif ? 'Arrêter le partage Wi-Fi' : 'Activer le partage Wi-Fi local'}
        </button>
      </div>
      {message && (
        <p className="dorven-info" data-testid="message-equipe" role="status">
          {message}
        </p>
      )}
      {statut.actif && (
        <>
          <h3>Appareils secondaires connectés ({sessions.length})</h3>
          {sessions.length === 0 ? (
            <p>
              Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et partagez-lui
              son QR Code ou son lien d'invitation (15 min).
            </p>
          ) : (
            <div className="dorven-table-wrap dorven-cartes-wrap">
              <table className="dorven-table dorven-table-cartes" data-testid="table-appareils">
                <thead>
                  <tr>
                    <th>Collaborateur</th>
                    <th>Rôle</th>
                    <th>Appareil</th>
                    <th>Dernière activité</th>
                    <th>Action</th>
                  </tr>
                </thead>
                <tbody>
                  {sessions.map((s) => (
                    <tr key={s.token}>
                      <td data-libelle="Collaborateur">
                        {s.nom_complet} ({s.identifiant})
                      </td>
                      <td data-libelle="Rôle">{libelleRole(s.role)}</td>
                      <td data-libelle="Appareil">{s.device_label}</td>
                      <td data-libelle="Dernière activité">{heureActivite(s.derniere_activite_ms)}</td>
                      <td data-libelle="Action">
                        <button
                          type="button"
                          className="dorven-btn destructif"
                          onClick={() => onRevoquerAppareil(s.token, `${s.identifiant} (${s.device_label})`)}
                        >
                          Révoquer cet appareil
                        </button>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
        </>
      )}
    </section>
  );
}
