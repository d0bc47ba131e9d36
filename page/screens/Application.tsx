import { useEffect, useState } from 'react';
import { APPLICATION } from '../definition';
import { ouvrirBase } from '../engine/base';
import { EcranDemarrage } from './EcranDemarrage';

type Etat =
  | { readonly phase: 'chargement' }
  | { readonly phase: 'prete' }
  | { readonly phase: 'echec'; readonly message: string };

// Opens the local database once, then shows the start screen.
export function Application() {
  const [etat, setEtat] = useState<Etat>({ phase: 'chargement' });
  useEffect(() => {
    let actif = true;
    ouvrirBase().then(
      () => actif && setEtat({ phase: 'prete' }),
      (erreur: unknown) =>
        actif &&
        setEtat({
          phase: 'echec',
          message: `Impossible d'ouvrir la base locale : ${erreur instanceof Error ? erreur.message : String(erreur)}`,
        }),
    );
    return () => {
      actif = false;
    };
  }, []);
  if (etat.phase === 'chargement')
    return <p className="dorven-chargement">Chargement de {APPLICATION.nom}...</p>;
  if (etat.phase === 'echec')
    return (
      <p className="dorven-chargement dorven-erreur" role="alert">
        {etat.message}
      </p>
    );
  return <EcranDemarrage />;
}
