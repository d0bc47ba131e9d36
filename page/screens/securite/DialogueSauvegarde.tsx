import { useEffect, useState, type FormEvent } from 'react';
import type { Structure } from '../../engine/structure';
import {
  appliquerSauvegarde,
  AVERTISSEMENT_PHRASE_OUBLIEE,
  exporterSauvegarde,
  MESSAGE_ECHEC_EXPORT,
  MESSAGE_ECHEC_RESTAURATION,
  ouvrirSauvegarde,
  SOUS_TITRE_DIALOGUE_SAUVEGARDE,
  textesDialogueSauvegarde,
  validerPhraseSecrete,
  validerPhrasesExport,
  type ApercuSauvegarde,
  type ModeSauvegarde,
} from '../../security/sauvegarde';
import { FenetreModale } from '../commun/FenetreModale';
import { ApercuRestauration } from './ApercuRestauration';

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

interface Ouverte {
  readonly payload: Record<string, unknown>;
  readonly apercu: ApercuSauvegarde;
}

/**
 * The pass-phrase dialog of the encrypted backup. The phrase lives only in this component's state, so nothing
 * of it survives the dialog. The submit button stays disabled while a derivation runs, so one operation runs
 * at a time. An export asks for the phrase twice; a restore first shows what the file holds and what it will
 * replace, and replaces nothing until that is confirmed.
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
  const [confirmation, setConfirmation] = useState('');
  const [erreur, setErreur] = useState('');
  const [enCours, setEnCours] = useState(false);
  const [ouverte, setOuverte] = useState<Ouverte | null>(null);

  useEffect(() => {
    window.addEventListener(EVENEMENT_RETOUR_SAUVEGARDE, onFermer);
    return () => window.removeEventListener(EVENEMENT_RETOUR_SAUVEGARDE, onFermer);
  }, [onFermer]);

  async function executer(operation: () => Promise<void>) {
    setEnCours(true);
    // Every operation reports its failures as messages; this only guards against an unforeseen rejection
    // leaving the dialog busy for good.
    try {
      await operation();
    } catch {
      setErreur(demande.mode === 'export' ? MESSAGE_ECHEC_EXPORT : MESSAGE_ECHEC_RESTAURATION);
    }
    setEnCours(false);
  }

  async function soumettre(e: FormEvent) {
    e.preventDefault();
    if (enCours) return;
    const verdict =
      mode === 'export' ? validerPhrasesExport(phrase, confirmation) : validerPhraseSecrete(phrase);
    if (!verdict.ok) {
      setErreur(verdict.message);
      return;
    }
    await executer(async () => {
      if (demande.mode === 'export') {
        const resultat = await exporterSauvegarde(phrase, { ...structure });
        if (resultat.fermerDialogue) {
          onExporte(resultat.message);
          return;
        }
        setErreur(resultat.message);
        return;
      }
      const resultat = await ouvrirSauvegarde(demande.texteFichier, phrase);
      if (resultat.ok) setOuverte({ payload: resultat.payload, apercu: resultat.apercu });
      else setErreur(resultat.message);
    });
  }

  async function restaurer() {
    if (enCours || !ouverte) return;
    await executer(async () => {
      const resultat = await appliquerSauvegarde(ouverte.payload, utilisateur);
      if (resultat.ok) onRestaure(resultat.message, resultat.structure);
      else setErreur(resultat.message);
    });
  }

  const changerPhrase = (valeur: string) => {
    setPhrase(valeur);
    setErreur('');
  };

  return (
    // Escape cancels like "Annuler", except while a derivation or a restore runs.
    <FenetreModale
      classe="dorven-modal dorven-modal-sauvegarde"
      libelle="Sauvegarde chiffrée AES-256-GCM"
      onEchap={enCours ? undefined : onFermer}
    >
      {ouverte ? (
        <ApercuRestauration
          apercu={ouverte.apercu}
          erreur={erreur}
          enCours={enCours}
          onAnnuler={onFermer}
          onConfirmer={() => void restaurer()}
        />
      ) : (
        <form data-testid="modal-sauvegarde" onSubmit={soumettre} noValidate>
          <h2 className="dorven-modal-title">{textes.titre}</h2>
          <p className="dorven-sauvegarde-note">{SOUS_TITRE_DIALOGUE_SAUVEGARDE}</p>
          {mode === 'export' && (
            <p className="dorven-sauvegarde-avertissement" role="note">
              {AVERTISSEMENT_PHRASE_OUBLIEE}
            </p>
          )}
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
                onChange={(e) => changerPhrase(e.target.value)}
              />
            </div>
            {mode === 'export' && (
              <div className="dorven-field">
                <label className="dorven-label" htmlFor="phrase-sauvegarde-confirmation">
                  Confirmer la phrase secrète *
                </label>
                <input
                  id="phrase-sauvegarde-confirmation"
                  className="dorven-input"
                  type="password"
                  data-testid="input-phrase-confirmation"
                  autoComplete="new-password"
                  value={confirmation}
                  aria-invalid={erreur !== ''}
                  onChange={(e) => {
                    setConfirmation(e.target.value);
                    setErreur('');
                  }}
                />
              </div>
            )}
            {erreur !== '' && (
              <p className="dorven-field-error" role="alert">
                {erreur}
              </p>
            )}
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
      )}
    </FenetreModale>
  );
}
