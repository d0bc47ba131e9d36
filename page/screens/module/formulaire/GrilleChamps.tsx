import type { CSSProperties, ReactNode } from 'react';
import type { DefinitionChamp } from '../../../definition';
import { colonnesMobiles, placerChamps } from '../../../engine/placement-champs';
import { presenterChamp } from '../../../engine/presentation-champ';

interface Props {
  champs: readonly DefinitionChamp[];
  devise: string;
  /** Share of a field the layout engine did not place (25 in the form, 50 in the quick-creation dialog). */
  pourcentageParDefaut: number;
  rendreChamp(champ: DefinitionChamp): ReactNode;
}

/** The adaptive grid: each field carries its row, share and phone width for the stylesheet. */
export function GrilleChamps({ champs, devise, pourcentageParDefaut, rendreChamp }: Props) {
  const placements = placerChamps(champs);
  const mobiles = colonnesMobiles(champs, devise);
  return (
    <div className="dorven-form-grid" data-agencement-adaptatif="1">
      {champs.map((champ) => {
        const placement = placements[champ.cle];
        const pourcentage = placement?.pourcentage ?? pourcentageParDefaut;
        const court = champ.court || champ.type === 'date';
        return (
          <div
            key={champ.cle}
            className={court ? 'dorven-field court' : 'dorven-field'}
            style={
              {
                '--dorven-ratio': pourcentage,
                '--dorven-libelle-em': presenterChamp(champ, devise).largeurEmEstimee,
              } as CSSProperties
            }
            data-ratio-pct={pourcentage}
            data-profil-largeur={placement?.profil ?? 'modere'}
            data-ligne-form={placement?.ligneIndex ?? 0}
            data-mob-col={mobiles[champ.cle] ?? 'full'}
            data-cle={champ.cle}
          >
            {rendreChamp(champ)}
          </div>
        );
      })}
    </div>
  );
}
