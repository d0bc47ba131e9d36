// The list tool "Calendrier (.ics)" of the registers whose records are dated events.
import type { DefinitionModule } from '../../definition';
import type { Enregistrement } from '../../engine/types';
import { aCalendrier } from '../../objectif/evenements-calendrier';
import { exporterCalendrier } from './exporter-calendrier';

export interface OutilCalendrier {
  readonly id: string;
  readonly libelle: string;
  readonly desactive: boolean;
  readonly onChoisir: () => void;
}

/** The tool for the displayed rows, or nothing for a register without dates to export. */
export function outilsCalendrier(
  module: DefinitionModule,
  lignes: readonly Enregistrement[],
  onMessage: (texte: string) => void,
): OutilCalendrier[] {
  if (!aCalendrier(module.id)) return [];
  return [
    {
      id: 'calendrier',
      libelle: 'Calendrier (.ics)',
      desactive: lignes.length === 0,
      onChoisir: () => void exporterCalendrier(module.id, lignes).then((r) => onMessage(r.message)),
    },
  ];
}
