import { useState, type ReactNode } from 'react';
import { effacerExemples, genererExemples } from '../../engine/base/exemples';
import {
  appliquerAffichageFormulaire,
  BORNES_ECART,
  BORNES_HAUTEUR,
  defautsAffichage,
  lireAffichageFormulaire,
  type MetriquesFormulaire,
} from './affichage-formulaire';

interface Props {
  readonly idCompte: string;
  readonly utilisateur: string;
  readonly telephone: boolean;
  /** The backup buttons, placed between the metrics and the examples. */
  readonly sauvegarde: ReactNode;
  onMessage(message: string): void;
  recompter(): void;
}

/** Form-display metrics with their live preview, then the backup and example-data buttons. */
export function SectionAffichage({
  idCompte,
  utilisateur,
  telephone,
  sauvegarde,
  onMessage,
  recompter,
}: Props) {
  // The stored metrics are read again when the device class changes; the key depends on it.
  const [lues, setLues] = useState(() => ({
    telephone,
    metriques: lireAffichageFormulaire(idCompte, { telephone }),
  }));
  const metriques =
    lues.telephone === telephone ? lues.metriques : lireAffichageFormulaire(idCompte, { telephone });
  const unite = telephone ? 'dp' : 'px';

  const appliquer = (suivantes: MetriquesFormulaire, personnalise: boolean) => {
    const appliquees = appliquerAffichageFormulaire(suivantes, idCompte, { telephone, personnalise });
    setLues({ telephone, metriques: appliquees });
  };

  async function exemples(generer: boolean) {
    try {
      if (generer) onMessage(`${await genererExemples(utilisateur)} exemples créés.`);
      else
        onMessage(
          `${await effacerExemples(utilisateur)} exemples supprimés (vos fiches réelles sont préservées).`,
        );
    } catch {
      onMessage("L'opération sur les exemples a échoué. Aucune donnée n'a été perdue.");
    } finally {
      recompter();
    }
  }

  return (
    <section
      id="parametres-affichage"
      className="dorven-card dorven-parametres-section"
      aria-labelledby="parametres-affichage-titre"
    >
      <h2 id="parametres-affichage-titre" className="dorven-parametres-titre">
        Affichage des formulaires, sauvegardes chiffrées et exemples
      </h2>
      <div className="dorven-parametres-curseurs">
        <label className="dorven-parametres-curseur">
          <span>
            Hauteur ({metriques.hauteurChampPx} {unite})
          </span>
          <input
            type="range"
            min={BORNES_HAUTEUR.min}
            max={BORNES_HAUTEUR.max}
            step={1}
            value={metriques.hauteurChampPx}
            onChange={(e) => appliquer({ ...metriques, hauteurChampPx: Number(e.target.value) }, true)}
          />
        </label>
        <label className="dorven-parametres-curseur">
          <span>
            Écart libellé ({metriques.espacementLibellePx} {unite})
          </span>
          <input
            type="range"
            min={BORNES_ECART.min}
            max={BORNES_ECART.max}
            step={1}
            value={metriques.espacementLibellePx}
            onChange={(e) => appliquer({ ...metriques, espacementLibellePx: Number(e.target.value) }, true)}
          />
        </label>
      </div>
      <div className="dorven-parametres-apercu">
        <div className="dorven-parametres-apercu-titre">Aperçu immédiat (mémorisé pour votre compte)</div>
        <div className="dorven-field">
          <label className="dorven-label" htmlFor="param-apercu">
            <span className="dorven-label-texte">Exemple de libellé</span>
          </label>
          <input
            id="param-apercu"
            className="dorven-input"
            type="text"
            readOnly
            value={
              telephone
                ? 'Saisie 40 dp / 2 dp — compacte et confortable'
                : 'Saisie confortable 16 px — hauteur et espacement appliqués'
            }
          />
        </div>
      </div>
      <div className="dorven-parametres-actions">
        <button
          type="button"
          className="dorven-btn"
          onClick={() => appliquer(defautsAffichage(telephone), false)}
        >
          {telephone ? 'Rétablir par défaut (40 dp / 2 dp)' : 'Rétablir les valeurs par défaut'}
        </button>
        {sauvegarde}
        <button type="button" className="dorven-btn" onClick={() => exemples(true)}>
          Générer des exemples
        </button>
        <button type="button" className="dorven-btn destructif" onClick={() => exemples(false)}>
          Effacer les exemples
        </button>
      </div>
    </section>
  );
}
