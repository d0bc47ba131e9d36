import { APPLICATION } from '../../definition';
import { IMAGE_LOGO_APPLICATION, IMAGE_LOGO_EDITEUR_GARDE } from '../demarrage/ressources-depart';

/** The application's and the publisher's logos at the top of a sign-in card. */
export function LogosConnexion() {
  return (
    <div className="dorven-connexion-logos">
      <img src={IMAGE_LOGO_APPLICATION} width={50} height={50} alt={`Logo ${APPLICATION.nom}`} />
      <img
        className="dorven-connexion-editeur"
        src={IMAGE_LOGO_EDITEUR_GARDE}
        height={40}
        alt="Logo officiel DORVEN"
      />
    </div>
  );
}
