import { useState, type FormEvent } from 'react';
import { hacherPlusieurs, nouveauSel } from '../../security/hachage-secret';
import { MESSAGES_LAN, type ClientLan, type ConnexionAcceptee } from '../../team/collaborateur/client-lan';
import {
  controlerAvantSel,
  controlerAvecCompte,
  corpsConnexion,
  MESSAGES_CONNEXION,
  premierAccesIncomplet,
  type CompteConnu,
  type SaisieConnexion,
} from '../../team/collaborateur/connexion';
import { ChampPin } from '../securite/ChampPin';
import { Icone } from '../commun/Icone';

/** What the join told, kept for the login form. */
export interface Rejointe {
  readonly identifiant: string;
  readonly nom: string;
  readonly compte: CompteConnu;
  readonly code: string;
}

interface Props {
  readonly client: ClientLan;
  readonly libelleAppareil: string;
  /** Null for a direct login: the salt is looked up by identifier. */
  readonly rejointe: Rejointe | null;
  onErreur(message: string): void;
  onConnecte(connexion: ConnexionAcceptee): Promise<void>;
}

const VIDE: SaisieConnexion = {
  identifiant: '',
  motDePasse: '',
  pin: '',
  nouveauMdp: '',
  nouveauMdpConfirmation: '',
  nouveauPin: '',
  nouveauPinConfirmation: '',
};

/** Identifier, secrets and, at the first access, the new personal secrets. */
export function FormulaireConnexion({ client, libelleAppareil, rejointe, onErreur, onConnecte }: Props) {
  const [saisie, setSaisie] = useState<SaisieConnexion>({
    ...VIDE,
    identifiant: rejointe?.identifiant ?? '',
  });
  // A direct login assumes a password until the salt lookup says otherwise.
  const [compte, setCompte] = useState<CompteConnu | null>(rejointe?.compte ?? null);
  const [occupe, setOccupe] = useState(false);
  const premier = compte?.premierAcces === true;
  const avecMdp = compte?.aMotDePasse ?? true;
  const champ = (cle: keyof SaisieConnexion) => (valeur: string) =>
    setSaisie((s) => ({ ...s, [cle]: valeur }));

  async function connecter(e: FormEvent) {
    e.preventDefault();
    if (occupe) return;
    const avant = controlerAvantSel(saisie);
    if (avant) return onErreur(avant);
    setOccupe(true);
    try {
      let connu = compte;
      if (!connu) {
        const sel = await client.lireSel(saisie.identifiant);
        if (sel.genre !== 'trouve') return onErreur(sel.message);
        connu = sel.compte;
        setCompte(connu);
        if (premierAccesIncomplet(saisie, connu)) return onErreur(MESSAGES_CONNEXION.premierAccesDetecte);
      }
      const refus = controlerAvecCompte(saisie, connu);
      if (refus) return onErreur(refus);
      onErreur('');
      const corps = await corpsConnexion(
        saisie,
        connu,
        rejointe?.code ?? '',
        libelleAppareil,
        (secrets) => hacherPlusieurs(secrets),
        () => nouveauSel(),
      );
      const reponse = await client.connexionCollaborateur(corps);
      if (reponse.genre !== 'connectee') return onErreur(reponse.message);
      await onConnecte(reponse);
    } catch {
      onErreur(MESSAGES_LAN.communication);
    } finally {
      setOccupe(false);
    }
  }

  return (
    <form data-testid="form-connexion-collaborateur" onSubmit={connecter} noValidate>
      {rejointe && <p className="dorven-rejoindre-nom">Collaborateur : {rejointe.nom}</p>}
      <div className="dorven-form-grid">
        <div className="dorven-field">
          <label className="dorven-label" htmlFor="wifi-login-identifiant">
            Identifiant collaborateur *
          </label>
          <input
            id="wifi-login-identifiant"
            className="dorven-input"
            data-testid="wifi-login-identifiant"
            autoComplete="username"
            autoCapitalize="none"
            readOnly={rejointe !== null}
            value={saisie.identifiant}
            onChange={(e) => {
              champ('identifiant')(e.target.value);
              setCompte(null);
            }}
          />
        </div>
        {avecMdp && (
          <div className="dorven-field">
            <label className="dorven-label" htmlFor="wifi-login-mdp">
              {premier ? 'Mot de passe initial (remis par le Propriétaire) *' : 'Mot de passe personnel *'}
            </label>
            <input
              id="wifi-login-mdp"
              className="dorven-input"
              data-testid="wifi-login-mdp"
              type="password"
              autoComplete="current-password"
              value={saisie.motDePasse}
              onChange={(e) => champ('motDePasse')(e.target.value)}
            />
          </div>
        )}
        <div className="dorven-field">
          <label className="dorven-label" htmlFor="wifi-login-pin">
            {premier ? 'Code PIN initial à 6 chiffres *' : 'Code PIN personnel à 6 chiffres *'}
          </label>
          <ChampPin
            id="wifi-login-pin"
            data-testid="wifi-login-pin"
            placeholder="••••••"
            autoComplete="off"
            valeur={saisie.pin}
            onValeur={champ('pin')}
          />
        </div>
      </div>
      {premier && (
        <fieldset className="dorven-premier-acces" data-testid="bloc-personnalisation-premier-acces">
          <legend>Premier accès — Personnalisation obligatoire</legend>
          <div className="dorven-form-grid">
            {(
              [
                ['wifi-new-mdp', 'Nouveau mot de passe personnel (6+ car.) *', 'nouveauMdp', false],
                [
                  'wifi-new-mdp-confirm',
                  'Confirmer le nouveau mot de passe *',
                  'nouveauMdpConfirmation',
                  false,
                ],
                ['wifi-new-pin', 'Nouveau PIN (6 chiffres) *', 'nouveauPin', true],
                ['wifi-new-pin-confirm', 'Confirmer le nouveau PIN *', 'nouveauPinConfirmation', true],
              ] as const
            ).map(([id, libelle, cle, estPin]) => (
              <div className="dorven-field" key={id}>
                <label className="dorven-label" htmlFor={id}>
                  {libelle}
                </label>
                {estPin ? (
                  <ChampPin
                    id={id}
                    data-testid={id}
                    autoComplete="off"
                    valeur={saisie[cle]}
                    onValeur={champ(cle)}
                  />
                ) : (
                  <input
                    id={id}
                    className="dorven-input"
                    data-testid={id}
                    type="password"
                    autoComplete="new-password"
                    value={saisie[cle]}
                    onChange={(e) => champ(cle)(e.target.value)}
                  />
                )}
              </div>
            ))}
          </div>
        </fieldset>
      )}
      <button
        type="submit"
        className="dorven-btn primaire dorven-connexion-bouton"
        disabled={occupe}
        aria-busy={occupe}
        data-testid="btn-connexion-collaborateur-wifi"
      >
        <Icone nom="cadenas" />
        {occupe
          ? 'Authentification sécurisée...'
          : premier
            ? "Enregistrer mes accès et ouvrir l'application"
            : "Se connecter à l'équipe"}
      </button>
    </form>
  );
}
