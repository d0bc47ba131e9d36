import { APPLICATION } from '../../definition';

/** The application's and the publisher's logos at the top of a sign-in card. */
export function LogosConnexion() {
  return (
    <div className="dorven-connexion-logos">
      <img src="./favicon.svg" width={50} height={50} alt={`Logo ${APPLICATION.nom}`} />
      <img
        className="dorven-connexion-editeur"
        src="./medias/logos/logo-dorven-editeur.svg"
        height={40}
        alt="Logo officiel DORVEN"
      />
    </div>
  );
}
