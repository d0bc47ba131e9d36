import { useState } from 'react';
import { afficherNombre, analyserNombre } from '../../../engine/nombres';

interface Props {
  id: string;
  type: 'entier' | 'decimal' | 'montant';
  valeur: unknown;
  placeholder: string;
  invalide: boolean;
  idErreur?: string;
  /** A unit the label leaves out ("min", "/20"), shown inside the box after the digits. */
  unite?: string;
  onChange(valeur: number | ''): void;
}

/**
 * Numeric input: while it has focus it shows what the user types (starting from the plain stored value), and
 * stores the number read from it; without focus it shows the value grouped by thousands.
 */
export function ChampNombre({ id, type, valeur, placeholder, invalide, idErreur, unite, onChange }: Props) {
  const [saisie, setSaisie] = useState<string | null>(null);
  const champ = (
    <input
      id={id}
      className="dorven-input"
      type="text"
      inputMode={type === 'decimal' ? 'decimal' : 'numeric'}
      autoComplete="off"
      placeholder={placeholder}
      value={saisie ?? afficherNombre(valeur, type, false)}
      aria-invalid={invalide}
      aria-describedby={idErreur}
      onFocus={() => setSaisie(afficherNombre(valeur, type, true))}
      onBlur={() => setSaisie(null)}
      onChange={(e) => {
        setSaisie(e.target.value);
        onChange(analyserNombre(e.target.value, type === 'decimal'));
      }}
    />
  );
  if (!unite) return champ;
  const idUnite = `${id}-unite`;
  return (
    <div className="dorven-input-unite">
      {champ}
      <span id={idUnite} className="dorven-input-suffixe" aria-hidden="true">
        {unite}
      </span>
    </div>
  );
}
