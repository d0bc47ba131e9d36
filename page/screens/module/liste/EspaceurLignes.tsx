interface Props {
  readonly hauteur: number;
  readonly colonnes: number;
}

/** Stands for the rows of the windowed table body that are not drawn, so the scroll height stays true. */
export function EspaceurLignes({ hauteur, colonnes }: Props) {
  if (hauteur <= 0) return null;
  return (
    <tr aria-hidden="true" className="dorven-espaceur">
      <td colSpan={colonnes} style={{ height: hauteur }} />
    </tr>
  );
}
