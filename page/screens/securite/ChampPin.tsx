import type { InputHTMLAttributes } from 'react';
import { filtrerPin } from '../../security/regles-secrets';

type Props = Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'value' | 'onChange' | 'inputMode'> & {
  valeur: string;
  onValeur(pin: string): void;
};

/**
 * A PIN field: a password field with the numeric keyboard that keeps only digits, six at most. It carries no
 * maximum length of its own, so that a pasted "12a4-56789" is filtered whole (124567) rather than cut first.
 */
export function ChampPin({ valeur, onValeur, className, ...autres }: Props) {
  return (
    <input
      {...autres}
      className={className ?? 'dorven-input'}
      type="password"
      inputMode="numeric"
      pattern="[0-9]*"
      value={valeur}
      onChange={(e) => onValeur(filtrerPin(e.target.value))}
    />
  );
}
