// Toolbar of the alignment mode: what is targeted, the scope of a choice, and the alignment and margin buttons.
import type { AlignementEffectif, Densite, ReglageCellule } from '../../../engine/alignement-table';
import type { Portee } from './cellules';

interface ProprietesBarreAlignement {
  /** "En-tête · …", "Ligne n · …", or undefined without target. */
  readonly libelleCible: string | undefined;
  readonly effectif: AlignementEffectif | undefined;
  readonly portee: Portee;
  readonly onPortee: (portee: Portee) => void;
  readonly densite: Densite;
  readonly onChoix: (choix: ReglageCellule) => void;
  readonly onDensite: (densite: Densite) => void;
  readonly onReinitialiser: () => void;
}

interface Option<T> {
  readonly valeur: T;
  readonly libelle: string;
}

const HORIZONTAL: readonly Option<'left' | 'center' | 'right'>[] = [
  { valeur: 'left', libelle: 'Gauche' },
  { valeur: 'center', libelle: 'Centré' },
  { valeur: 'right', libelle: 'Droite' },
];
const VERTICAL: readonly Option<'top' | 'middle' | 'bottom'>[] = [
  { valeur: 'top', libelle: 'Haut' },
  { valeur: 'middle', libelle: 'Milieu' },
  { valeur: 'bottom', libelle: 'Bas' },
];
const MARGES: readonly Option<Densite>[] = [
  { valeur: 'compact', libelle: 'Compact' },
  { valeur: 'normal', libelle: 'Normal' },
  { valeur: 'confort', libelle: 'Confort' },
];
const PORTEES: readonly Option<Portee>[] = [
  { valeur: 'cellule', libelle: 'Cellule' },
  { valeur: 'colonne', libelle: 'Colonne' },
];

function Groupe<T extends string>(p: {
  titre: string;
  options: readonly Option<T>[];
  actif: T | undefined;
  desactive?: boolean;
  onChoix: (valeur: T) => void;
}) {
  return (
    <div className="dorven-alignement-groupe" role="group" aria-label={p.titre}>
      <span className="dorven-alignement-titre">{p.titre}</span>
      <div className="dorven-segments">
        {p.options.map((option) => (
          <button
            key={option.valeur}
            type="button"
            className={`dorven-segment${option.valeur === p.actif ? ' actif' : ''}`}
            aria-pressed={option.valeur === p.actif}
            disabled={p.desactive}
            onClick={() => p.onChoix(option.valeur)}
          >
            {option.libelle}
          </button>
        ))}
      </div>
    </div>
  );
}

export function BarreAlignement(p: ProprietesBarreAlignement) {
  const sansCible = p.libelleCible === undefined;
  return (
    <div className="dorven-card dorven-alignement-barre" role="toolbar" aria-label="Alignement des cellules">
      <p className="dorven-alignement-cible">{p.libelleCible ?? 'Cliquez sur une cellule du tableau'}</p>
      <Groupe titre="Portée" options={PORTEES} actif={p.portee} onChoix={p.onPortee} />
      <Groupe
        titre="Horizontal"
        options={HORIZONTAL}
        actif={p.effectif?.h}
        desactive={sansCible}
        onChoix={(h) => p.onChoix({ h })}
      />
      <Groupe
        titre="Vertical"
        options={VERTICAL}
        actif={p.effectif?.v}
        desactive={sansCible}
        onChoix={(v) => p.onChoix({ v })}
      />
      <Groupe
        titre="Marges"
        options={MARGES}
        actif={p.effectif?.pad ?? p.densite}
        onChoix={(pad) => (sansCible ? p.onDensite(pad) : p.onChoix({ pad }))}
      />
      <button type="button" className="dorven-btn" onClick={p.onReinitialiser}>
        Réinitialiser
      </button>
    </div>
  );
}
