import { useCallback, useEffect, useLayoutEffect, useState } from 'react';
import { APPLICATION } from '../definition';
import { ouvrirBase } from '../engine/base/base-dorven';
import { compterEnregistrements } from '../engine/base/enregistrements';
import { structureParDefaut, type Structure } from '../engine/structure';
import { lireStructure } from '../engine/base/structure-stockee';
import { hotePresent } from '../platform/hote';
import {
  detecterModeCollaborateur,
  environnementNavigateur,
  type ModeCollaborateur,
} from '../team/collaborateur/mode';
import { surveillerClavierEcran } from './clavier-ecran';
import { ApplicationCollaborateur } from './collaborateur/ApplicationCollaborateur';
import { estTelephoneFenetre } from './commun/appareil';
import { Coquille } from './coquille/Coquille';
import { lireTheme, type Theme } from './coquille/theme';
import { appliquerAffichageFormulaire, lireAffichageFormulaire } from './parametres/affichage-formulaire';
import { PorteSecurite } from './securite';

type Etat =
  | { readonly phase: 'chargement' }
  | { readonly phase: 'prete' }
  | { readonly phase: 'echec'; readonly message: string };

function texteErreur(erreur: unknown): string {
  return erreur instanceof Error ? erreur.message : String(erreur);
}

/**
 * The page's one top-level holder. It first tells whether an owner's device served this page to a
 * collaborator, who gets the collaborator's client and never a local database; otherwise the owner's
 * application starts.
 */
export function Application() {
  const [mode, setMode] = useState<ModeCollaborateur | null>(null);
  const [theme, setTheme] = useState<Theme>(() => lireTheme(null));

  useLayoutEffect(() => {
    document.documentElement.dataset.theme = theme;
  }, [theme]);

  useEffect(() => surveillerClavierEcran(), []);

  useEffect(() => {
    const telephone = estTelephoneFenetre();
    appliquerAffichageFormulaire(lireAffichageFormulaire(null, { telephone }), null, { telephone });
  }, []);

  useEffect(() => {
    let actif = true;
    void detecterModeCollaborateur(environnementNavigateur(hotePresent())).then((m) => actif && setMode(m));
    return () => {
      actif = false;
    };
  }, []);

  if (!mode) return <p className="dorven-chargement">Chargement de {APPLICATION.nom}...</p>;
  if (mode.estSecondaire) return <ApplicationCollaborateur mode={mode} theme={theme} onTheme={setTheme} />;
  return <ApplicationProprietaire theme={theme} onTheme={setTheme} />;
}

/** Opens the local database, reads the identity and the record counts, then the security gate. */
function ApplicationProprietaire({ theme, onTheme }: { theme: Theme; onTheme(theme: Theme): void }) {
  const [etat, setEtat] = useState<Etat>({ phase: 'chargement' });
  const [structure, setStructure] = useState<Structure>(structureParDefaut);
  const [comptes, setComptes] = useState<Record<string, number> | null>(null);

  const recompter = useCallback(() => {
    compterEnregistrements().then(setComptes, () => setComptes(null));
  }, []);

  useEffect(() => {
    let actif = true;
    (async () => {
      await ouvrirBase();
      const [lue, comptees] = await Promise.all([lireStructure(), compterEnregistrements()]);
      if (!actif) return;
      setStructure(lue);
      setComptes(comptees);
      setEtat({ phase: 'prete' });
    })().catch(
      (erreur: unknown) =>
        actif &&
        setEtat({ phase: 'echec', message: `Impossible d'ouvrir la base locale : ${texteErreur(erreur)}` }),
    );
    return () => {
      actif = false;
    };
  }, []);

  if (etat.phase === 'chargement')
    return <p className="dorven-chargement">Chargement de {APPLICATION.nom}...</p>;
  if (etat.phase === 'echec') {
    return (
      <p className="dorven-chargement dorven-erreur" role="alert">
        {etat.message}
      </p>
    );
  }
  return (
    <PorteSecurite
      structure={structure}
      onInitialisation={(creee) => {
        setStructure(creee);
        recompter();
      }}
    >
      {(session) => (
        <Coquille
          key={session.compte.id}
          session={session}
          structure={structure}
          comptes={comptes}
          theme={theme}
          onStructure={setStructure}
          onTheme={onTheme}
          recompter={recompter}
        />
      )}
    </PorteSecurite>
  );
}
