import { lazy, Suspense, useCallback, useEffect, useLayoutEffect, useState, type ReactNode } from 'react';
import type { Structure } from '../engine/structure';
import type { LectureDepart } from '../security/demarrage';
import { surveillerClavierEcran } from './clavier-ecran';
import { estTelephoneFenetre } from './commun/appareil';
import { lireTheme, type Theme } from './coquille/theme';
import { appliquerAffichageFormulaire, lireAffichageFormulaire } from './parametres/affichage-formulaire';
import type { Depart } from './demarrage/preparer-depart';
import { PorteSecurite } from './securite/PorteSecurite';

// Neither the unlocked shell nor the collaborator's client draws the first screen of the owner, so both are
// later chunks: the shell's is fetched as soon as the first screen is drawn (long before a PIN is typed), the
// collaborator's as soon as the page knows it is a collaborator's (before its first render).
export const chargerCoquille = () => import('./coquille/Coquille');
export const chargerApplicationCollaborateur = () => import('./collaborateur/ApplicationCollaborateur');
const Coquille = lazy(() => chargerCoquille().then((m) => ({ default: m.Coquille })));
// The record counts (and the records' write path behind them) are read only once a session is open.
const compterEnregistrements = () =>
  import('../engine/base/enregistrements').then((m) => m.compterEnregistrements());
const ApplicationCollaborateur = lazy(() =>
  chargerApplicationCollaborateur().then((m) => ({ default: m.ApplicationCollaborateur })),
);

/**
 * The page's one top-level holder. Whether an owner's device served this page to a collaborator was settled
 * before the first render: a collaborator gets the collaborator's client and never a local database; otherwise
 * the owner's application starts on the screen already decided.
 */
export function Application({ depart }: { depart: Depart }) {
  const [theme, setTheme] = useState<Theme>(() => lireTheme(null));

  useLayoutEffect(() => {
    document.documentElement.dataset.theme = theme;
  }, [theme]);

  useEffect(() => surveillerClavierEcran(), []);

  useEffect(() => {
    const telephone = estTelephoneFenetre();
    appliquerAffichageFormulaire(lireAffichageFormulaire(null, { telephone }), null, { telephone });
  }, []);

  if (!depart.proprietaire)
    return (
      <Suspense fallback={null}>
        <ApplicationCollaborateur mode={depart.mode} theme={theme} onTheme={setTheme} />
      </Suspense>
    );
  if (depart.proprietaire.etat === 'echec') {
    return (
      <p className="dorven-chargement dorven-erreur" role="alert">
        {depart.proprietaire.message}
      </p>
    );
  }
  return <ApplicationProprietaire depart={depart.proprietaire} theme={theme} onTheme={setTheme} />;
}

interface PropsProprietaire {
  depart: LectureDepart;
  theme: Theme;
  onTheme(theme: Theme): void;
}

/** The security gate over the owner's application; the record counts are read once a session is open. */
function ApplicationProprietaire({ depart, theme, onTheme }: PropsProprietaire) {
  const [structure, setStructure] = useState<Structure>(depart.structure);
  const [comptes, setComptes] = useState<Record<string, number> | null>(null);

  const recompter = useCallback(() => {
    compterEnregistrements().then(setComptes, () => setComptes(null));
  }, []);

  return (
    <PorteSecurite decision={depart.decision} comptesDepart={depart.comptes} onInitialisation={setStructure}>
      {(session) => (
        <CompteurOuverture key={session.compte.id} recompter={recompter}>
          <Suspense fallback={null}>
            <Coquille
              session={session}
              structure={structure}
              comptes={comptes}
              theme={theme}
              onStructure={setStructure}
              onTheme={onTheme}
              recompter={recompter}
            />
          </Suspense>
        </CompteurOuverture>
      )}
    </PorteSecurite>
  );
}

/** Counts the records when a session opens: nothing before the unlock needs them. */
function CompteurOuverture({ recompter, children }: { recompter(): void; children: ReactNode }) {
  useEffect(() => recompter(), [recompter]);
  return children;
}
