// The calendar file of one module's records: its text and its name.
import { APPLICATION, moduleParId, type ValeursEnregistrement } from '../definition';
import { dateDuJour } from '../engine/dates';
import { evenementsModule } from './evenements-calendrier';
import { ecrireCalendrier } from './ics';

export const TYPE_MIME_CALENDRIER = 'text/calendar';

/** "calendrier-module2-14-12-2026.ics": the module and the local day of the export. */
export function nomFichierCalendrier(moduleId: string, maintenant: Date): string {
  return `calendrier-${moduleId}-${dateDuJour(maintenant).replace(/\//g, '-')}.ics`;
}

export interface FichierCalendrier {
  readonly nom: string;
  readonly contenu: string;
  readonly evenements: number;
  readonly sansDate: number;
}

export function fichierCalendrier(
  moduleId: string,
  enregistrements: readonly ValeursEnregistrement[],
  maintenant: Date,
): FichierCalendrier {
  const { evenements, sansDate } = evenementsModule(moduleId, enregistrements);
  const module = moduleParId(moduleId);
  const contenu = ecrireCalendrier({
    prodid: `-//DORVEN//${APPLICATION.nom} ${APPLICATION.version}//FR`,
    nom: module ? `${module.nom} — ${APPLICATION.nom}` : APPLICATION.nom,
    evenements,
    maintenant,
  });
  return {
    nom: nomFichierCalendrier(moduleId, maintenant),
    contenu,
    evenements: evenements.length,
    sansDate,
  };
}
