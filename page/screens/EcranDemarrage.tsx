import { useEffect, useState } from 'react';
import { APPLICATION, MODULES } from '../definition';
import { compterEnregistrements } from '../engine/enregistrements';
import { genererExemples } from '../engine/exemples';

// Acting user while no account exists yet.
const UTILISATEUR_PAR_DEFAUT = 'proprietaire';

// Minimal layout so the screen reads correctly before the stylesheet styles these classes.
const STYLE_LISTE = { listStyle: 'none', padding: 0, display: 'grid', gap: 8 } as const;
const STYLE_LIGNE = { display: 'flex', alignItems: 'center', gap: 10 } as const;
const STYLE_BADGE = { marginLeft: 'auto', minWidth: 24, textAlign: 'center', fontWeight: 600 } as const;

// Start screen: the five registers with their record counts, and the loading of the example rows.
export function EcranDemarrage() {
  const [comptes, setComptes] = useState<Record<string, number> | null>(null);
  const [message, setMessage] = useState('');
  const [occupe, setOccupe] = useState(false);

  useEffect(() => {
    let actif = true;
    compterEnregistrements().then(
      (lus) => actif && setComptes(lus),
      () => actif && setMessage('Impossible de lire les enregistrements locaux.'),
    );
    return () => {
      actif = false;
    };
  }, []);

  async function chargerExemples() {
    setOccupe(true);
    try {
      const crees = await genererExemples(UTILISATEUR_PAR_DEFAUT);
      setMessage(
        crees === 0
          ? 'Les exemples sont déjà chargés.'
          : `Exemples chargés : ${crees} enregistrements créés dans les ${MODULES.length} modules.`,
      );
      setComptes(await compterEnregistrements());
    } catch {
      setMessage("Le chargement des exemples a échoué. Aucune donnée n'a été perdue.");
    } finally {
      setOccupe(false);
    }
  }

  const total = comptes ? Object.values(comptes).reduce((somme, n) => somme + n, 0) : null;

  return (
    <main className="dorven-demarrage">
      <img src="./medias/logos/logo-preparation-bac-hdr.svg" alt="" width={72} height={72} />
      <h1>{APPLICATION.nom}</h1>
      <p>Application hors ligne de préparation au baccalauréat.</p>
      {message !== '' && (
        <p className="dorven-info" role="status" data-testid="dorven-demarrage-message">
          {message}
        </p>
      )}
      {total === 0 && (
        <button
          type="button"
          className="dorven-btn dorven-btn-primaire"
          disabled={occupe}
          onClick={chargerExemples}
        >
          Charger des exemples (5 modules)
        </button>
      )}
      <ul className="dorven-demarrage-modules" aria-label="Modules" style={STYLE_LISTE}>
        {MODULES.map((module) => (
          <li
            key={module.id}
            className="dorven-demarrage-module"
            data-testid={`dorven-compte-${module.id}`}
            style={STYLE_LIGNE}
          >
            <img src={`./icones/${module.icone}.svg`} alt="" width={24} height={24} />
            <span className="dorven-demarrage-module-nom">{module.nom}</span>
            <span className="dorven-badge" style={STYLE_BADGE}>
              {comptes ? (comptes[module.id] ?? 0) : '…'}
            </span>
          </li>
        ))}
      </ul>
    </main>
  );
}
