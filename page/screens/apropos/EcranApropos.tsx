import { APPLICATION } from '../../definition';
import {
  FONCTION_MANAGER,
  IMAGE_CACHET_EDITEUR,
  IMAGE_LOGO_EDITEUR,
  IMAGE_SIGNATURE_MANAGER,
  MOT_EDITEUR,
  NUMERO_ASSISTANCE,
  SIGNATAIRE_EDITEUR,
  SITE_EDITEUR,
  SLOGAN_EDITEUR,
} from '../../formation/identite-editeur';
import { LicencesTierces } from './LicencesTierces';

/** The application's identity, version and purpose, and the maker's credit. */
export function EcranApropos() {
  return (
    <div className="dorven-card dorven-apropos" data-testid="ecran-apropos">
      <div className="dorven-apropos-entete">
        <img className="dorven-apropos-icone" src="./favicon.svg" alt={`Logo HDR ${APPLICATION.nom}`} />
        <span className="dorven-apropos-editeur">
          <img src={IMAGE_LOGO_EDITEUR} alt={`Logo ${MOT_EDITEUR}`} />
        </span>
        <div>
          <h2>À propos — {APPLICATION.nom}</h2>
          <p className="dorven-apropos-version">Version publique {APPLICATION.version}</p>
        </div>
      </div>
      <p>{APPLICATION.finalite}</p>
      <p>
        <strong>Version publique :</strong> {APPLICATION.version}
        <br />
        <strong>Assistance officielle DORVEN (WhatsApp) :</strong>{' '}
        <span className="dorven-insecable">{NUMERO_ASSISTANCE}</span>
        <br />
        <strong>Portail officiel :</strong> {SITE_EDITEUR}
      </p>
      <hr className="dorven-apropos-trait" />
      <div className="dorven-apropos-credit">
        <div className="dorven-apropos-credit-titre">Éditeur officiel</div>
        <div className="dorven-apropos-slogan">{SLOGAN_EDITEUR}</div>
        <div className="dorven-apropos-signature">
          <div className="dorven-apropos-pour">POUR {MOT_EDITEUR}</div>
          <div className="dorven-apropos-fonction">{FONCTION_MANAGER}</div>
          <div className="dorven-apropos-visuels">
            <img src={IMAGE_SIGNATURE_MANAGER} alt="Signature officielle du Manager DORVEN" />
            <img src={IMAGE_CACHET_EDITEUR} alt="Cachet circulaire officiel DORVEN" />
          </div>
          <div className="dorven-apropos-degrade" />
          <div className="dorven-apropos-signataire">{SIGNATAIRE_EDITEUR}</div>
        </div>
      </div>
      <LicencesTierces />
    </div>
  );
}
