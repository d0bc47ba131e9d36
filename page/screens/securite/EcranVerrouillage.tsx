import { useEffect, useState, type FormEvent } from 'react';
import { APPLICATION } from '../../definition';
import { comptesActifs, type Compte } from '../../security/comptes';
import { lireDernierCompte, noterDernierCompte } from './dernier-compte';
import { deverrouillerAvecPin, lireComptes } from '../../security/demarrage';
import {
  identifiantDansListe,
  identifiantEnListe,
  identifiantPreselectionne,
  libelleCompte,
  sousTitreVerrouillage,
  texteEtatPin,
} from '../../security/deverrouillage';
import { LONGUEUR_PIN } from '../../security/regles-secrets';
import { IMAGE_CADENAS } from '../demarrage/ressources-depart';
import { ChampPin } from './ChampPin';
import { LogosConnexion } from './LogosConnexion';
import { TitreAjuste } from './TitreAjuste';
import { texteErreur } from '../../platform/lecture-externe';

interface Props {
  raison: string;
  /** Accounts already read for this lock; without them the screen reads them itself. */
  comptesLus?: readonly Compte[] | null;
  onDeverrouille(compte: Compte): void;
}

/** The PIN lock: any active account of this device opens the application with its own PIN. */
export function EcranVerrouillage({ raison, comptesLus = null, onDeverrouille }: Props) {
  // Read on every lock, so accounts created or revoked meanwhile are offered as they are now.
  const [comptes, setComptes] = useState<readonly Compte[] | null>(comptesLus);
  const [propose, setPropose] = useState(() =>
    comptesLus ? identifiantPreselectionne(comptesLus, lireDernierCompte()) : '',
  );
  // The account field is the user's from the moment they go into it: what it shows then is what they start
  // from, and an account proposed later (the accounts are still being read) never lands under their caret.
  const [saisi, setSaisi] = useState<string | null>(null);
  const enListe = comptes !== null && identifiantEnListe(comptes);
  const identifiant = enListe ? identifiantDansListe(comptes, saisi, propose) : (saisi ?? propose);
  const [pin, setPin] = useState('');
  const [erreur, setErreur] = useState('');
  const [verification, setVerification] = useState(false);

  useEffect(() => {
    if (comptesLus) return;
    let actif = true;
    lireComptes().then(
      (lus) => {
        if (!actif) return;
        setComptes(lus);
        setPropose(identifiantPreselectionne(lus, lireDernierCompte()));
      },
      (echec: unknown) => {
        if (!actif) return;
        setComptes([]);
        setErreur(`Impossible de lire les comptes locaux : ${texteErreur(echec)}`);
      },
    );
    return () => {
      actif = false;
    };
  }, [comptesLus]);

  async function soumettre(e: FormEvent) {
    e.preventDefault();
    if (verification) return;
    setErreur('');
    setVerification(true);
    try {
      const resultat = await deverrouillerAvecPin(identifiant, pin);
      if (resultat.ok) {
        noterDernierCompte(resultat.compte.id);
        onDeverrouille(resultat.compte);
        return;
      }
      setErreur(resultat.message);
      if (resultat.viderPin) setPin('');
    } catch (echec) {
      setErreur(`Vérification impossible : ${texteErreur(echec)}`);
    }
    setVerification(false);
  }

  return (
    <form
      className="dorven-card dorven-garde-carte dorven-connexion"
      data-testid="ecran-connexion"
      aria-labelledby="connexion-titre"
      onSubmit={soumettre}
      noValidate
    >
      <LogosConnexion />
      <TitreAjuste id="connexion-titre" texte={APPLICATION.nom} className="dorven-garde-titre" />
      <p className="dorven-garde-sous-titre" data-testid="connexion-sous-titre">
        {sousTitreVerrouillage(raison)}
      </p>

      <div className="dorven-form-grid">
        <div className="dorven-field">
          <label className="dorven-label" htmlFor="login-identifiant">
            Compte *
          </label>
          {enListe ? (
            <select
              id="login-identifiant"
              className="dorven-input"
              data-testid="login-identifiant"
              value={identifiant}
              onChange={(e) => {
                setSaisi(e.target.value);
                setErreur('');
              }}
            >
              {comptesActifs(comptes).map((compte) => (
                <option key={compte.id} value={compte.identifiant}>
                  {libelleCompte(compte)}
                </option>
              ))}
            </select>
          ) : (
            <input
              id="login-identifiant"
              className="dorven-input"
              data-testid="login-identifiant"
              autoComplete="username"
              autoCapitalize="none"
              value={identifiant}
              onFocus={(e) => {
                // What the field shows on screen, not a proposal that may be on its way to it.
                const affiche = e.currentTarget.value;
                setSaisi((deja) => deja ?? affiche);
              }}
              onChange={(e) => {
                setSaisi(e.target.value);
                setErreur('');
              }}
            />
          )}
        </div>
        <div className="dorven-field">
          <label className="dorven-label" htmlFor="login-pin">
            Code PIN (6 chiffres) *
          </label>
          <ChampPin
            id="login-pin"
            data-testid="login-pin"
            autoComplete="current-password"
            placeholder="••••••"
            autoFocus
            valeur={pin}
            onValeur={(suivant) => {
              setPin(suivant);
              setErreur('');
            }}
          />
          <div className="dorven-pin-etat">
            <span className="dorven-pin-dots" aria-hidden="true">
              {Array.from({ length: LONGUEUR_PIN }, (_, i) => (
                <span key={i} className={i < pin.length ? 'dorven-pin-dot rempli' : 'dorven-pin-dot'} />
              ))}
            </span>
            <span className="dorven-pin-texte" data-testid="login-pin-etat" aria-live="polite">
              {texteEtatPin(pin.length, verification)}
            </span>
          </div>
        </div>
      </div>

      {erreur !== '' && (
        <p className="dorven-garde-erreur dorven-erreur" role="alert">
          {erreur}
        </p>
      )}

      <button
        type="submit"
        className="dorven-btn primaire dorven-connexion-bouton"
        data-testid="bouton-deverrouiller"
        disabled={verification || comptes === null}
      >
        <img className="dorven-icon" src={IMAGE_CADENAS} alt="" />
        {verification ? 'Vérification...' : "Déverrouiller l'application"}
      </button>
    </form>
  );
}
