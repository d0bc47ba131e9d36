// The week's revision time per subject: minutes planned against minutes done, and how the plan shares the week
// between subjects compared with their coefficients, the weight each subject carries in the final average.
import { texteChamp } from '../objectif/registres';
import {
  STATUT_TERMINE,
  cleMatiere,
  dureeSeance,
  matieresProgramme,
  type JourSemaine,
} from './elements-semaine';
import type { TablesObjectif } from '../objectif/registres';

export interface MinutesMatiere {
  readonly code: string;
  readonly nom: string;
  /** Undefined for a code the programme does not know, or whose coefficient cannot be read (counted as 1). */
  readonly coefficient: number | undefined;
  readonly prevues: number;
  readonly faites: number;
  /** Share of the week's planned minutes, 0 to 1. */
  readonly partPrevue: number;
  /** Share the coefficients give it among the subjects of the week, 0 to 1. */
  readonly partCoefficient: number;
}

export interface MinutesSemaine {
  readonly matieres: readonly MinutesMatiere[];
  readonly prevues: number;
  readonly faites: number;
  /** Σ coefficient × done / Σ coefficient × planned, 0 to 1; undefined when nothing is planned. */
  readonly avancementPondere: number | undefined;
}

/** Sessions of unknown length add no minutes; a subject with neither coefficient nor code is "Sans matière". */
export function minutesSemaine(tables: TablesObjectif, jours: readonly JourSemaine[]): MinutesSemaine {
  const programme = matieresProgramme(tables);
  const parCle = new Map<
    string,
    { code: string; nom: string; coefficient: number | undefined; prevues: number; faites: number }
  >();
  for (const jour of jours) {
    for (const element of jour.elements) {
      if (element.genre !== 'seance') continue;
      const code = texteChamp(element.enregistrement, 'code_matiere');
      const cle = cleMatiere(code);
      const connue = programme.get(cle);
      const ligne = parCle.get(cle) ?? {
        code,
        nom: connue?.nom ?? (code || 'Sans matière'),
        coefficient: connue?.coefficient,
        prevues: 0,
        faites: 0,
      };
      const duree = dureeSeance(element.enregistrement) ?? 0;
      ligne.prevues += duree;
      if (element.statut === STATUT_TERMINE) ligne.faites += duree;
      parCle.set(cle, ligne);
    }
  }
  const lignes = [...parCle.values()];
  const prevues = lignes.reduce((s, l) => s + l.prevues, 0);
  const faites = lignes.reduce((s, l) => s + l.faites, 0);
  const poids = (l: { coefficient: number | undefined }) => l.coefficient ?? 1;
  const sommeCoefficients = lignes.reduce((s, l) => s + poids(l), 0);
  const prevuesPonderees = lignes.reduce((s, l) => s + poids(l) * l.prevues, 0);
  const faitesPonderees = lignes.reduce((s, l) => s + poids(l) * l.faites, 0);
  return {
    matieres: lignes
      .map((l) => ({
        ...l,
        partPrevue: prevues > 0 ? l.prevues / prevues : 0,
        partCoefficient: sommeCoefficients > 0 ? poids(l) / sommeCoefficients : 0,
      }))
      .sort((a, b) => poids(b) - poids(a) || a.nom.localeCompare(b.nom, 'fr')),
    prevues,
    faites,
    avancementPondere: prevuesPonderees > 0 ? faitesPonderees / prevuesPonderees : undefined,
  };
}

/** "1 h 30", "45 min", "2 h". */
export function afficherMinutes(minutes: number): string {
  const heures = Math.floor(minutes / 60);
  const reste = minutes % 60;
  if (heures === 0) return `${reste} min`;
  return reste === 0 ? `${heures} h` : `${heures} h ${String(reste).padStart(2, '0')}`;
}
