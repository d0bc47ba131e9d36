// The orientation radios shown next to every print and export button.
import { useId } from 'react';
import type { Orientation } from '../../documents/modele';
import { ORIENTATIONS_DEFAUT } from '../../documents/preferences-orientation';

interface Props {
  readonly valeur: Orientation;
  readonly genre: 'fiche' | 'liste' | 'vierge';
  readonly onChange: (orientation: Orientation) => void;
  readonly compact?: boolean;
  /** Prefix of the test identifiers. */
  readonly prefixe?: string;
}

const CHOIX: readonly [Orientation, string][] = [
  ['portrait', 'Portrait'],
  ['landscape', 'Paysage'],
];

export function SelecteurOrientation({
  valeur,
  genre,
  onChange,
  compact = false,
  prefixe = 'orientation',
}: Props) {
  const nom = useId();
  const recommande = ORIENTATIONS_DEFAUT[genre] === 'landscape' ? 'Paysage' : 'Portrait';
  return (
    <div
      role="radiogroup"
      aria-label="Orientation du document A4 (impression et PDF)"
      className={`dorven-doc-orientation${compact ? ' compact' : ''}`}
      data-testid={`${prefixe}-selecteur`}
    >
      <span className="dorven-doc-orientation-legende">Orientation :</span>
      {CHOIX.map(([orientation, libelle]) => (
        <label
          key={orientation}
          className={`dorven-btn dorven-doc-orientation-choix${valeur === orientation ? ' primaire' : ''}`}
        >
          <input
            type="radio"
            name={nom}
            value={orientation}
            checked={valeur === orientation}
            data-testid={`${prefixe}-${orientation}`}
            onChange={() => onChange(orientation)}
          />
          {libelle}
        </label>
      ))}
      {!compact && <span className="dorven-doc-orientation-note">(Recommandé : {recommande})</span>}
    </div>
  );
}
