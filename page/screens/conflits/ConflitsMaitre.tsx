import { useState } from 'react';
import { resoudreConflitSurMaitre } from '../../team/paquets';
import { ouvrirConflits, reporterConflits } from '../../team/synchronisation';
import { DialogueConflits } from './DialogueConflits';
import { useEtatSynchro } from './use-etat-synchro';

/** The header control that reopens the conflict dialog after "Reporter"; nothing while none is pending. */
export function BoutonConflits() {
  const { conflits } = useEtatSynchro();
  if (conflits.length === 0) return null;
  return (
    <button
      type="button"
      className="dorven-btn dorven-btn-conflits"
      data-testid="btn-conflits-en-attente"
      onClick={ouvrirConflits}
    >
      Conflits à arbitrer ({conflits.length})
    </button>
  );
}

interface Props {
  readonly utilisateur: string;
  /** After a resolution wrote a record: recount, refresh. */
  onResolu(message: string): void;
}

/** The master device's conflict dialog, and the outcome of the last choice under the header. */
export function ConflitsMaitre({ utilisateur, onResolu }: Props) {
  const { conflits, dialogueConflits } = useEtatSynchro();
  const [erreur, setErreur] = useState('');
  const [message, setMessage] = useState('');
  return (
    <>
      {(message || erreur) && (
        <div className="dorven-conflits-rappel">
          {message && (
            <span role="status" data-testid="message-conflits">
              {message}
            </span>
          )}
          {message && conflits.length === 0 && (
            <button type="button" className="dorven-btn" onClick={() => setMessage('')}>
              Fermer
            </button>
          )}
          {erreur && <span className="dorven-erreur">{erreur}</span>}
        </div>
      )}
      {dialogueConflits && (
        <DialogueConflits
          conflits={conflits}
          onReporter={reporterConflits}
          onChoisir={async (conflit, choix) => {
            try {
              setErreur('');
              const texte = await resoudreConflitSurMaitre(conflit, choix, utilisateur);
              setMessage(texte);
              onResolu(texte);
            } catch {
              setErreur("Le choix n'a pas pu être enregistré ; le conflit reste à arbitrer.");
            }
          }}
        />
      )}
    </>
  );
}
