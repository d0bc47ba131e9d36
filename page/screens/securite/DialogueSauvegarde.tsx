import { useEffect, useState, type FormEvent } from 'react';
import { createPortal } from 'react-dom';
import type { Structure } from '../../engine/structure';
import {
  exporterSauvegarde,
  MESSAGE_ECHEC_EXPORT,
  MESSAGE_ECHEC_RESTAURATION,
  restaurerSauvegarde,
  SOUS_TITRE_DIALOGUE_SAUVEGARDE,
  textesDialogueSauvegarde,
  validerPhraseSecrete,
  type ModeSauvegarde,
} from '../../security/sauvegarde';

/** The shell's back action closes this dialog first; it tells it so with this window event. */
export const EVENEMENT_RETOUR_SAUVEGARDE = 'dorven-back-sauvegarde';

export type DemandeSauvegarde = { mode: 'export' } | { mode: 'import'; texteFichier: string };

interface Props {
  demande: DemandeSauvegarde;
  structure: Structure;
  utilisateur: string;
  onFermer(): void;
  /** After a successful export (or a failed save of the file): the message for the settings screen. */
  onExporte(message: string): void;
  onRestaure(message: string, structure: Record<string, unknown> | undefined): void;
}

/**
 * The pass-phrase dialog of the encrypted backup. The phrase lives only in this component's state, so nothing
 * of it survives the dialog. The submit button stays disabled while a derivation runs, so one operation runs
 * at a time.
 */
export function DialogueSauvegarde({
  demande,
  structure,
  utilisateur,
  onFermer,
  onExporte,
  onRestaure,
}: Props) {
  const mode: ModeSauvegarde = demande.mode;
  const textes = textesDialogueSauvegarde(mode);
  const [phrase, setPhrase] = useState('');
  const [erreur, setErreur] = useState('');
  const [enCours, setEnCours] = useState(false);

  useEffect(() => {
    window.addEventListener(EVENEMENT_RETOUR_SAUVEGARDE, onFermer);
    return () => window.removeEventListener(EVENEMENT_RETOUR_SAUVEGARDE, onFermer);
  }, [onFermer]);

  async function soumettre(e: FormEvent) {
    e.preventDefault();
    if (enCours) return;
    const verdict = validerPhraseSecrete(phrase);
    if (!verdict.ok) {
      setErreur(verdict.message);
      return;
    }
    setEnCours(true);
    // Both operations report their failures as messages; this only guards against an unforeseen rejection
    // leaving the dialog busy for good.
    try {
      if (demande.mode === 'export') {
        const resultat = await exporterSauvegarde(phrase, { ...structure });
        if (resultat.fermerDialogue) {
          onExporte(resultat.message);
          return;
        }
        setErreur(resultat.message);
      } else {
        const resultat = await restaurerSauvegarde(demande.texteFichier, phrase, utilisateur);
        if (resultat.ok) {
          onRestaure(resultat.message, resultat.structure);
          return;
        }
        setErreur(resultat.message);
      }
    } catch {
      setErreur(demande.mode === 'export' ? MESSAGE_ECHEC_EXPORT : MESSAGE_ECHEC_RESTAURATION);
    }
    setEnCours(false);
  }

  return createPortal(
    <div className="dorven-modal-backdrop">
      <div
        className="dorven-modal dorven-modal-sauvegarde"
        role="dialog"
        aria-modal="true"
        aria-label="Sauvegarde chiffrée AES-256-GCM"
      >
        <form data-testid="modal-sauvegarde" onSubmit={soumettre} noValidate>
          <h2 className="dorven-modal-title">{textes.titre}</h2>
          <p className="dorven-sauvegarde-note">{SOUS_TITRE_DIALOGUE_SAUVEGARDE}</p>
          <div className="dorven-form-grid">
            <div className="dorven-field">
              <label className="dorven-label" htmlFor="phrase-sauvegarde">
                Phrase secrète *
              </label>
              <input
                id="phrase-sauvegarde"
                className="dorven-input"
                type="password"
                data-testid="input-phrase-sauvegarde"
                placeholder="6 caractères minimum"
                autoComplete={mode === 'export' ? 'new-password' : 'current-password'}
                autoFocus
                value={phrase}
                aria-invalid={erreur !== ''}
                onChange={(e) => {
                  setPhrase(e.target.value);
                  setErreur('');
                }}
              />
              {erreur !== '' && (
                <p className="dorven-field-error" role="alert">
                  {erreur}
                </p>
              )}
            </div>
          </div>
          <div className="dorven-modal-actions">
            <button type="button" className="dorven-btn" onClick={onFermer}>
              Annuler
            </button>
            <button
              type="submit"
              className="dorven-btn primaire"
              data-testid="confirmer-sauvegarde"
              disabled={enCours}
              aria-busy={enCours}
            >
              {textes.bouton}
            </button>
          </div>
        </form>
      </div>
    </div>,
    document.body,
  );
}
