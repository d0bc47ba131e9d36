import { useEffect, useState, type CSSProperties, type FormEvent } from 'react';
import { APPLICATION } from '../../definition';
import { libelleOptionPays, paysParCode, PAYS } from '../../engine/pays';
import {
  ecrireBrouillonInitialisation,
  lireBrouillonInitialisation,
  type BrouillonInitialisation,
} from '../../security/brouillon-initialisation';
import type { Compte } from '../../security/comptes';
import type { StructureInitiale } from '../../security/initialisation';
import { validerInitialisation } from '../../security/regles-secrets';
import { ListeLisible } from '../commun/ListeLisible';
import { ChampPin } from './ChampPin';
import { TitreAjuste } from './TitreAjuste';

type ChampTexte = Exclude<keyof BrouillonInitialisation, 'etape'>;

// What creates the owner (the journal's hash chain with it) is needed only when the form is sent: a later
// chunk, fetched as soon as this screen is drawn. The sending then awaits the promise already settled, not a
// new import; a failed fetch is forgotten so that the sending tries again.
const importerInitialisation = () => import('../../security/initialisation');
let initialisation: ReturnType<typeof importerInitialisation> | undefined;
function chargerInitialisation() {
  initialisation ??= importerInitialisation().catch((erreur: unknown) => {
    initialisation = undefined;
    throw erreur;
  });
  return initialisation;
}

const ratio = (pourcent: number) => ({ '--dorven-ratio': pourcent }) as CSSProperties;

interface Props {
  onCree(compte: Compte, structure: StructureInitiale): void;
}

/** The owner's first start: identifier, PIN and country, then optionally the organisation's identity. */
export function EcranInitialisation({ onCree }: Props) {
  const [brouillon, setBrouillon] = useState(lireBrouillonInitialisation);
  const [pin, setPin] = useState('');
  const [erreur, setErreur] = useState('');
  const [enCours, setEnCours] = useState(false);

  useEffect(() => void chargerInitialisation().catch(() => undefined), []);

  function modifier(suivant: BrouillonInitialisation) {
    setBrouillon(suivant);
    ecrireBrouillonInitialisation(suivant);
  }

  const champ = (nom: ChampTexte) => ({
    id: `init-${nom}`,
    className: 'dorven-input',
    value: brouillon[nom],
    onChange: (e: { target: { value: string } }) => modifier({ ...brouillon, [nom]: e.target.value }),
  });

  async function soumettre(e: FormEvent) {
    e.preventDefault();
    if (enCours) return;
    // Checked before the slow derivation, so a missing field answers at once.
    const verdict = validerInitialisation({ identifiant: brouillon.identifiant, pin });
    if (!verdict.ok) {
      setErreur(verdict.message);
      return;
    }
    setErreur('');
    setEnCours(true);
    try {
      const { initialiserAppareil } = await chargerInitialisation();
      const resultat = await initialiserAppareil(brouillon, pin);
      if (resultat.ok) {
        onCree(resultat.compte, resultat.structure);
        return;
      }
      setErreur(resultat.message);
    } catch (echec) {
      setErreur(`Création du compte impossible : ${echec instanceof Error ? echec.message : String(echec)}`);
    }
    setEnCours(false);
  }

  const etape = brouillon.etape;
  return (
    <form
      className="dorven-card dorven-garde-carte dorven-init"
      data-testid="ecran-initialisation"
      aria-labelledby="init-titre"
      onSubmit={soumettre}
      noValidate
    >
      <TitreAjuste id="init-titre" texte={APPLICATION.nom} className="dorven-garde-titre" />
      <p className="dorven-garde-sous-titre">
        Initialisation de l'appareil maître : créez le compte Propriétaire qui protège vos données locales.
      </p>
      <p className="dorven-init-etape">Étape {etape} / 2</p>

      {etape === 1 ? (
        <div className="dorven-form-grid">
          <div className="dorven-field">
            <label className="dorven-label" htmlFor="init-identifiant">
              Identifiant du Propriétaire *
            </label>
            <input {...champ('identifiant')} data-testid="champ-identifiant" autoComplete="username" />
          </div>
          <div className="dorven-field">
            <label className="dorven-label" htmlFor="init-pin">
              Code PIN personnel (6 chiffres) *
            </label>
            <ChampPin
              id="init-pin"
              data-testid="champ-pin"
              autoComplete="new-password"
              valeur={pin}
              onValeur={setPin}
            />
          </div>
          <div className="dorven-field">
            <label className="dorven-label" htmlFor="init-paysCode">
              Pays et devise (CFA / RDC hors ligne) *
            </label>
            <ListeLisible
              {...champ('paysCode')}
              texteChoisi={libelleOptionPays(paysParCode(brouillon.paysCode))}
              data-testid="champ-pays"
            >
              {PAYS.map((pays) => (
                <option key={pays.code} value={pays.code}>
                  {libelleOptionPays(pays)}
                </option>
              ))}
            </ListeLisible>
          </div>
        </div>
      ) : (
        <div className="dorven-form-grid">
          <div className="dorven-field" style={ratio(65)}>
            <label className="dorven-label" htmlFor="init-nomOrganisme">
              Nom de votre structure
            </label>
            <input {...champ('nomOrganisme')} autoComplete="organization" />
          </div>
          <div className="dorven-field" style={ratio(35)}>
            <label className="dorven-label" htmlFor="init-villeSignature">
              Ville de signature
            </label>
            <input {...champ('villeSignature')} />
          </div>
          <div className="dorven-field" style={ratio(60)}>
            <label className="dorven-label" htmlFor="init-signataireNom">
              Nom complet du signataire
            </label>
            <input {...champ('signataireNom')} autoComplete="name" />
          </div>
          <div className="dorven-field" style={ratio(40)}>
            <label className="dorven-label" htmlFor="init-signataireFonction">
              Fonction du signataire
            </label>
            <input {...champ('signataireFonction')} />
          </div>
        </div>
      )}

      {erreur !== '' && (
        <p className="dorven-garde-erreur dorven-erreur" role="alert">
          {erreur}
        </p>
      )}

      <div className="dorven-garde-actions">
        {etape === 1 ? (
          <button type="button" className="dorven-btn" onClick={() => modifier({ ...brouillon, etape: 2 })}>
            Configurer ma structure
          </button>
        ) : (
          <button type="button" className="dorven-btn" onClick={() => modifier({ ...brouillon, etape: 1 })}>
            Précédent
          </button>
        )}
        <button
          type="submit"
          className="dorven-btn primaire"
          data-testid="bouton-creer-proprietaire"
          disabled={enCours}
          aria-busy={enCours}
        >
          Créer le compte et démarrer
        </button>
      </div>
    </form>
  );
}
