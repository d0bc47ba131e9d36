import { useState } from 'react';
import type { CSSProperties } from 'react';
import type { DefinitionChamp } from '../definition';
import { colonnesMobiles, placerChamps } from '../engine/placement-champs';
import { presenterChamp } from '../engine/presentation-champ';
import { ChampDate } from './champs/ChampDate';

const CHAMP_ESSAI: DefinitionChamp = {
  cle: 'date_essai',
  libelle: "Date d'essai",
  type: 'date',
  obligatoire: true,
  court: true,
};
const CHAMPS = [CHAMP_ESSAI];

/** A small panel to try the date field before the record form exists. */
export function EssaiChamps() {
  const [valeur, setValeur] = useState('');
  const presentation = presenterChamp(CHAMP_ESSAI);
  const placement = placerChamps(CHAMPS)[CHAMP_ESSAI.cle];
  const mobile = colonnesMobiles(CHAMPS)[CHAMP_ESSAI.cle] ?? 'full';
  const pourcentage = placement?.pourcentage ?? 25;
  const style = { '--dorven-ratio': pourcentage } as CSSProperties;

  return (
    <section className="dorven-card" aria-labelledby="essai-champs-titre">
      <h2 id="essai-champs-titre" className="dorven-modal-title">
        Champs de saisie
      </h2>
      <div className="dorven-form-grid" data-agencement-adaptatif="1">
        <div
          className="dorven-field court"
          style={style}
          data-ratio-pct={pourcentage}
          data-profil-largeur={placement?.profil ?? 'modere'}
          data-ligne-form={placement?.ligneIndex ?? 0}
          data-mob-col={mobile}
        >
          <ChampDate
            id={`f-${CHAMP_ESSAI.cle}`}
            libelle={presentation.labelComplet}
            label={presentation.label}
            tooltip={presentation.tooltip}
            obligatoire={CHAMP_ESSAI.obligatoire}
            valeur={valeur}
            onChange={setValeur}
          />
        </div>
      </div>
    </section>
  );
}
