import type { ApercuSauvegarde } from '../../security/sauvegarde';

interface Props {
  readonly apercu: ApercuSauvegarde;
  readonly erreur: string;
  readonly enCours: boolean;
  onAnnuler(): void;
  onConfirmer(): void;
}

/** The decrypted backup, module by module, against what the device holds now; nothing is replaced yet. */
export function ApercuRestauration({ apercu, erreur, enCours, onAnnuler, onConfirmer }: Props) {
  return (
    <div data-testid="apercu-restauration">
      <h2 className="dorven-modal-title">Vérifier avant de restaurer</h2>
      <p className="dorven-sauvegarde-note">Sauvegarde du {apercu.exporteLe}.</p>
      <div className="dorven-table-wrap">
        <table className="dorven-table dorven-apercu-restauration">
          <thead>
            <tr>
              <th scope="col">Module</th>
              <th scope="col" className="num">
                Dans la sauvegarde
              </th>
              <th scope="col" className="num">
                Sur cet appareil
              </th>
            </tr>
          </thead>
          <tbody>
            {apercu.modules.map((m) => (
              <tr key={m.nom}>
                <th scope="row">{m.nom}</th>
                <td className="num">{m.dansFichier === null ? 'conservé' : m.dansFichier}</td>
                <td className="num">{m.actuellement}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="dorven-sauvegarde-avertissement">
        Les fiches de cet appareil seront remplacées par celles de la sauvegarde
        {apercu.remplaceIdentite ? ', ainsi que les informations de l’établissement' : ''}. Cette opération ne
        peut pas être annulée.
      </p>
      {erreur !== '' && (
        <p className="dorven-field-error" role="alert">
          {erreur}
        </p>
      )}
      <div className="dorven-modal-actions">
        <button type="button" className="dorven-btn" onClick={onAnnuler}>
          Annuler
        </button>
        <button
          type="button"
          className="dorven-btn destructif"
          data-testid="confirmer-restauration"
          disabled={enCours}
          aria-busy={enCours}
          onClick={onConfirmer}
        >
          Confirmer la restauration
        </button>
      </div>
    </div>
  );
}
