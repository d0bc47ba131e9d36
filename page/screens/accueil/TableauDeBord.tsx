import { useState } from 'react';
import { MODULES } from '../../definition';
import type { DroitsRole } from '../../engine/droits';
import { genererExemples } from '../../engine/base/exemples';
import { paysParCode } from '../../engine/pays';
import type { Structure } from '../../engine/structure';
import { Icone } from '../commun/Icone';
import { ResumeObjectif } from '../objectif/ResumeObjectif';
import type { TablesRecues } from '../objectif/use-tables-objectif';
import { CarteSemaine } from '../semaine/CarteSemaine';

interface Props {
  readonly structure: Structure;
  readonly compte: { readonly identifiant: string; readonly nom_complet: string };
  readonly droits: DroitsRole;
  /** Module id → records that are not training records; null while unknown. */
  readonly comptes: Readonly<Record<string, number>> | null;
  /** Collaborator mode: the received tables; examples cannot be loaded there. */
  readonly tablesExternes?: TablesRecues;
  /** Collaborator mode only: whether the owner's device answers. */
  readonly enLigne?: boolean;
  onOuvrirModule(id: string): void;
  /** Present when the objective screen is part of the build. */
  onOuvrirObjectif?(): void;
  /** Present when "Ma semaine" is part of the build. */
  onOuvrirSemaine?(): void;
  /** Present when the help screen is part of the build. */
  onOuvrirAide?(): void;
  recompter(): void;
}

/** The dashboard: who and where we are, the totals, and a way into each module. */
export function TableauDeBord({
  structure,
  compte,
  droits,
  comptes,
  onOuvrirModule,
  onOuvrirObjectif,
  onOuvrirSemaine,
  onOuvrirAide,
  recompter,
  tablesExternes,
  enLigne,
}: Props) {
  const [occupe, setOccupe] = useState(false);
  const [erreur, setErreur] = useState('');
  const pays = paysParCode(structure.paysCode);
  const exemples = droits.peutEcrire && !tablesExternes;
  const total = comptes ? MODULES.reduce((somme, m) => somme + (comptes[m.id] ?? 0), 0) : null;

  async function chargerExemples() {
    setOccupe(true);
    setErreur('');
    try {
      await genererExemples(compte.identifiant);
    } catch {
      setErreur("Le chargement des exemples a échoué. Aucune donnée n'a été perdue.");
    } finally {
      setOccupe(false);
      recompter();
    }
  }

  return (
    <section className="dorven-accueil" aria-labelledby="accueil-titre">
      <h2 id="accueil-titre" className="dorven-accueil-titre">
        Tableau de bord — {structure.nomOrganisme}
      </h2>
      <p className="dorven-accueil-session dorven-hide-phone">
        {pays.nom} · {structure.devise} · Session : <strong>{compte.nom_complet}</strong> ({droits.libelle})
      </p>
      <div className="dorven-accueil-puces dorven-phone-only">
        <span className="dorven-chip">
          {pays.nom} · {structure.devise}
        </span>
        <span className="dorven-chip">
          {compte.nom_complet} ({droits.libelle})
        </span>
      </div>
      {((total === 0 && exemples) || onOuvrirAide) && (
        <div className="dorven-accueil-actions">
          {total === 0 && exemples && (
            <button type="button" className="dorven-btn primaire" disabled={occupe} onClick={chargerExemples}>
              <Icone nom="ajouter" />
              Charger des exemples (5 modules)
            </button>
          )}
          {onOuvrirAide && (
            <button type="button" className="dorven-btn" onClick={onOuvrirAide}>
              <Icone nom="aide" />
              Guide interactif
            </button>
          )}
        </div>
      )}
      {erreur && (
        <p className="dorven-info dorven-erreur" role="alert">
          {erreur}
        </p>
      )}
      <div className="dorven-kpi-grid">
        <div className="dorven-card dorven-kpi">
          <div className="dorven-kpi-label">Total enregistrements</div>
          <div className="dorven-kpi-value" data-testid="kpi-total">
            {total ?? '…'}
          </div>
        </div>
        <div className="dorven-card dorven-kpi">
          <div className="dorven-kpi-label">Modules intégrés</div>
          <div className="dorven-kpi-value">{MODULES.length}</div>
        </div>
        {enLigne !== undefined && (
          <div className="dorven-card dorven-kpi">
            <div className="dorven-kpi-label">Mode collaborateur</div>
            <div className="dorven-kpi-value" data-testid="kpi-mode-collaborateur">
              {enLigne ? 'Wi-Fi synchronisé' : 'Hors ligne'}
            </div>
          </div>
        )}
      </div>
      {onOuvrirObjectif && (
        <ResumeObjectif actualisation={comptes} tablesExternes={tablesExternes} onOuvrir={onOuvrirObjectif} />
      )}
      {onOuvrirSemaine && (
        <CarteSemaine actualisation={comptes} tablesExternes={tablesExternes} onOuvrir={onOuvrirSemaine} />
      )}
      <h3 className="dorven-accueil-sous-titre">Accès rapide aux cinq modules</h3>
      <div className="dorven-accueil-modules">
        {MODULES.map((module) => (
          <button
            key={module.id}
            type="button"
            className="dorven-accueil-module"
            data-testid={`accueil-${module.id}`}
            onClick={() => onOuvrirModule(module.id)}
          >
            <Icone nom={module.icone} taille={26} />
            <span className="dorven-accueil-module-nom dorven-hide-phone">{module.nom}</span>
            <span className="dorven-accueil-module-nom dorven-phone-only">
              {module.nomCourt || module.nom}
            </span>
            <span className="dorven-badge gris">{comptes ? (comptes[module.id] ?? 0) : '…'}</span>
          </button>
        ))}
      </div>
    </section>
  );
}
