import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles/index.css';
import { APPLICATION } from './definition';
import { Application, chargerApplicationCollaborateur, chargerCoquille } from './screens/Application';
import { prechargerRessourcesDepart } from './screens/demarrage/ressources-depart';
import { preparerDepart } from './screens/demarrage/preparer-depart';

// The placeholder is drawn only when the start takes long enough to be noticed; usually the first screen
// itself is the first thing drawn.
const DELAI_AVANT_CHARGEMENT_MS = 400;

const racine = document.getElementById('root');
if (racine) {
  const images = prechargerRessourcesDepart();
  const depart = preparerDepart().then(async (pret) => {
    // A collaborator's client is its first screen: fetched alongside the images, before the first render.
    const client = pret.proprietaire ? null : chargerApplicationCollaborateur();
    await Promise.all([images, client]);
    return pret;
  });
  const root = createRoot(racine);
  const attente = window.setTimeout(
    () => root.render(<p className="dorven-chargement">Chargement de {APPLICATION.nom}...</p>),
    DELAI_AVANT_CHARGEMENT_MS,
  );
  depart.then(
    (pret) => {
      window.clearTimeout(attente);
      root.render(
        <StrictMode>
          <Application depart={pret} />
        </StrictMode>,
      );
      // The unlocked shell is fetched once the first screen is up, so neither waits on the other.
      if (pret.proprietaire) window.setTimeout(() => void chargerCoquille().catch(() => undefined), 0);
    },
    (erreur: unknown) => {
      window.clearTimeout(attente);
      root.render(
        <p className="dorven-chargement dorven-erreur" role="alert">
          Démarrage impossible : {erreur instanceof Error ? erreur.message : String(erreur)}
        </p>,
      );
    },
  );
}
