import { useEffect, useState } from 'react';
import { EcranDemarrage } from './EcranDemarrage';

const NOM_APPLICATION = 'DORVEN Préparation Bac Pro';

// Shows the loading line until the page has started, then the start screen.
export function Application() {
  const [pret, setPret] = useState(false);
  useEffect(() => {
    const minuterie = setTimeout(() => setPret(true), 0);
    return () => clearTimeout(minuterie);
  }, []);
  if (!pret) return <p className="dorven-chargement">Chargement de {NOM_APPLICATION}...</p>;
  return <EcranDemarrage />;
}
