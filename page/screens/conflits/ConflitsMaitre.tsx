import { useState } from 'react';
import { resoudreConflitSurMaitre } from '../../team/paquets';
import { ouvrirConflits, reporterConflits } from '../../team/synchronisation';
import { DialogueConflits } from './DialogueConflits';
import { useEtatSynchro } from './use-etat-synchro';

interface Props {
  readonly utilisateur: string;
  /** After a resolution wrote a record: recount, refresh. */
  onResolu(message: string): void;
}

/** The master device's conflict dialog, and the header control that reopens it after "Reporter". */
export function ConflitsMaitre({ utilisateur, onResolu }: Props) {
  const { conflits, dialogueConflits } = useEtatSynchro();
  const [erreur, setErreur] = useState('');
  if (conflits.length === 0) return null;
  return (
    <>
      <div className="dorven-conflits-rappel">
        <button
          type="button"
          className="dorven-btn"
          data-testid="btn-conflits-en-attente"
          onClick={ouvrirConflits}
        >
          Conflits à arbitrer ({conflits.length})
        </button>
        {erreur && <span className="dorven-erreur">{erreur}</span>}
      </div>
      {dialogueConflits && (
        <DialogueConflits
          conflits={conflits}
          onReporter={reporterConflits}
          onChoisir={async (conflit, choix) => {
            try {
              setErreur('');
              onResolu(await resoudreConflitSurMaitre(conflit, choix, utilisateur));
            } catch {
              setErreur("Le choix n'a pas pu être enregistré ; le conflit reste à arbitrer.");
            }
          }}
        />
      )}
    </>
  );
}
