import type { CSSProperties, ReactNode } from 'react';

interface Props {
  readonly id: string;
  readonly libelle: string;
  /** Share of the row from 768px, in percent. */
  readonly ratio: number;
  /** Below 768px: half a row or the whole row. */
  readonly mobile: 'half' | 'full';
  readonly children: ReactNode;
}

/** One labelled control of the settings forms, laid out by the form grid. */
export function ChampParametre({ id, libelle, ratio, mobile, children }: Props) {
  return (
    <div
      className="dorven-field"
      style={{ '--dorven-ratio': ratio } as CSSProperties}
      data-ratio-pct={ratio}
      data-mob-col={mobile}
    >
      <label className="dorven-label" htmlFor={id}>
        <span className="dorven-label-texte">{libelle}</span>
      </label>
      {children}
    </div>
  );
}
