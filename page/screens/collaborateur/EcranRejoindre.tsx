import { useState, type FormEvent } from 'react';
import { APPLICATION } from '../../definition';
import type { ClientLan, ConnexionAcceptee } from '../../team/collaborateur/client-lan';
import { MESSAGES_CONNEXION, RE_CODE } from '../../team/collaborateur/connexion';
import { Icone } from '../commun/Icone';
import { LogosConnexion } from '../securite/LogosConnexion';
import { FormulaireConnexion, type Rejointe } from './FormulaireConnexion';

type Onglet = 'invitation' | 'connexion';

interface Props {
  readonly client: ClientLan;
  readonly libelleAppareil: string;
  readonly structureNom: string;
  readonly inviteParam: string;
  /** The reason of the last sign-out, or the start's refusal. */
  readonly message: string;
  onConnecte(connexion: ConnexionAcceptee): Promise<void>;
}

/** The collaborator's sign-in: the invitation code first, then identifier and secrets. */
export function EcranRejoindre({
  client,
  libelleAppareil,
  structureNom,
  inviteParam,
  message,
  onConnecte,
}: Props) {
  const [onglet, setOnglet] = useState<Onglet>('invitation');
  const [code, setCode] = useState(() => inviteParam.replace(/\D/g, '').slice(0, 6));
  const [occupe, setOccupe] = useState(false);
  const [info, setInfo] = useState('');
  const [erreur, setErreur] = useState(message);
  const [rejointe, setRejointe] = useState<Rejointe | null>(null);
  // Each change of the join or of the tab starts the login form afresh.
  const [generation, setGeneration] = useState(0);

  async function rejoindre(e: FormEvent) {
    e.preventDefault();
    if (occupe) return;
    const saisi = code.trim();
    if (!RE_CODE.test(saisi)) {
      setErreur(MESSAGES_CONNEXION.code);
      return;
    }
    setErreur('');
    setInfo('');
    setOccupe(true);
    const reponse = await client.rejoindreEquipe(saisi, libelleAppareil);
    setOccupe(false);
    if (reponse.genre !== 'rejointe') {
      setErreur(reponse.message);
      return;
    }
    const { identifiant, nom, compte } = reponse;
    setRejointe({ identifiant, nom, code: saisi, compte });
    setInfo(
      compte.premierAcces
        ? `Invitation validée pour ${nom}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`
        : `Invitation validée pour ${nom}. Saisissez vos identifiants.`,
    );
    setGeneration((g) => g + 1);
    setOnglet('connexion');
  }

  function connexionDirecte() {
    setOnglet('connexion');
    setRejointe(null);
    setErreur('');
    setGeneration((g) => g + 1);
  }

  return (
    <div className="dorven-garde">
      <main className="dorven-garde-contenu">
        <section
          className="dorven-card dorven-garde-carte dorven-rejoindre"
          data-testid="ecran-rejoindre-equipe"
        >
          <LogosConnexion />
          <h1 className="dorven-garde-titre">
            {onglet === 'invitation' ? "Rejoindre l'équipe" : 'Connexion collaborateur'}
          </h1>
          <p className="dorven-garde-sous-titre">
            {APPLICATION.nom} · {structureNom || "Réseau Wi-Fi local de l'équipe"}
          </p>
          <div className="dorven-onglets" role="tablist">
            {(
              [
                [
                  'invitation',
                  'onglet-rejoindre-invite',
                  'equipe',
                  "Code d'invitation (15 min)",
                  () => setOnglet('invitation'),
                ],
                ['connexion', 'onglet-connexion-directe', 'cadenas', 'Connexion directe', connexionDirecte],
              ] as const
            ).map(([valeur, id, icone, libelle, choisir]) => (
              <button
                key={id}
                type="button"
                role="tab"
                aria-selected={onglet === valeur}
                className={`dorven-onglet${onglet === valeur ? ' actif' : ''}`}
                data-testid={id}
                onClick={choisir}
              >
                <Icone nom={icone} /> {libelle}
              </button>
            ))}
          </div>
          {info && (
            <p className="dorven-info" data-testid="info-rejoindre">
              {info}
            </p>
          )}
          {erreur && (
            <p className="dorven-info dorven-erreur" role="alert" data-testid="erreur-rejoindre">
              {erreur}
            </p>
          )}
          {onglet === 'invitation' ? (
            <form data-testid="form-rejoindre-code" onSubmit={rejoindre} noValidate>
              <p>
                Saisissez le code d&apos;invitation à 6 chiffres (valable 15 minutes) communiqué par le
                Propriétaire de l&apos;appareil maître.
              </p>
              <div className="dorven-field">
                <label className="dorven-label" htmlFor="wifi-input-code">
                  Code d&apos;invitation à 6 chiffres *
                </label>
                <input
                  id="wifi-input-code"
                  className="dorven-input"
                  data-testid="wifi-input-code"
                  inputMode="numeric"
                  autoComplete="one-time-code"
                  placeholder="000000"
                  value={code}
                  onChange={(e) => setCode(e.target.value.replace(/\D/g, '').slice(0, 6))}
                />
              </div>
              <button
                type="submit"
                className="dorven-btn primaire dorven-connexion-bouton"
                disabled={occupe}
                data-testid="btn-verifier-invitation-wifi"
              >
                {occupe ? 'Vérification en cours...' : "Valider le code d'invitation"}
              </button>
            </form>
          ) : (
            <FormulaireConnexion
              key={generation}
              client={client}
              libelleAppareil={libelleAppareil}
              rejointe={rejointe}
              onErreur={(texte) => {
                setErreur(texte);
                if (texte !== '') setInfo('');
              }}
              onConnecte={onConnecte}
            />
          )}
        </section>
      </main>
    </div>
  );
}
