import { useEffect, useState, type ComponentType } from 'react';

export type EcranDiffere<P extends object> = ComponentType<P> & { precharger: () => Promise<unknown> };

/**
 * A screen whose code is fetched on first use, so the start-up script stays small. Unlike React.lazy it needs
 * no Suspense and no timer: once `precharger` has run (the shell calls it after unlocking), the screen shows
 * at once. A failed fetch is forgotten so that the next opening tries again.
 */
export function ecranDiffere<P extends object>(charger: () => Promise<ComponentType<P>>): EcranDiffere<P> {
  let charge: ComponentType<P> | undefined;
  let enCours: Promise<ComponentType<P>> | undefined;
  const precharger = () => {
    enCours ??= charger().then(
      (composant) => (charge = composant),
      (erreur: unknown) => {
        enCours = undefined;
        throw erreur;
      },
    );
    return enCours;
  };

  function Differe(props: P) {
    const [Composant, setComposant] = useState<ComponentType<P> | undefined>(() => charge);
    const [echec, setEchec] = useState(false);
    useEffect(() => {
      if (Composant) return;
      let actif = true;
      precharger().then(
        (composant) => actif && setComposant(() => composant),
        () => actif && setEchec(true),
      );
      return () => {
        actif = false;
      };
    }, [Composant]);
    if (Composant) return <Composant {...props} />;
    if (echec) {
      return (
        <p className="dorven-chargement dorven-erreur" role="alert">
          Impossible d’afficher cet écran : revenez à l’accueil puis réessayez.
        </p>
      );
    }
    return <p className="dorven-chargement">Chargement…</p>;
  }
  return Object.assign(Differe, { precharger });
}
