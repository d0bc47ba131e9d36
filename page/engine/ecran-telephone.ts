// Whether the device counts as a phone for the list tables and the header title.

export interface Fenetre {
  readonly largeur: number;
  readonly hauteur: number;
  /** The primary pointer is coarse (a finger). */
  readonly pointeurGrossier: boolean;
}

/** A window at most 639px wide, or a touch screen held in landscape (at most 500px high and 920px wide). */
export function estTelephone({ largeur, hauteur, pointeurGrossier }: Fenetre): boolean {
  return largeur <= 639 || (pointeurGrossier && hauteur <= 500 && largeur <= 920);
}
