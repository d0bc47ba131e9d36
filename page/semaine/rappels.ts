// The desktop reminders, as values: one 30 minutes before each timed session still to come, and the summary of
// a day. Training records never give a reminder, nor do finished or cancelled sessions.
import { departSeance } from '../objectif/creneau-horaire';
import { ajouterJours, cleJour, jourLocal, lireJour, type Jour } from '../objectif/dates-jour';
import { REGISTRE_REVISIONS, texteChamp, type TablesObjectif } from '../objectif/registres';
import {
  STATUT_TERMINE,
  actifs,
  elementsEntre,
  matieresProgramme,
  seancesEnRetard,
  tablesDuMode,
  cleMatiere,
} from './elements-semaine';
import { afficherMinutes } from './minutes-semaine';
import { nomJour } from './semaine';

export const AVANCE_RAPPEL_MINUTES = 30;

export interface Rappel {
  /** Stable across recomputations, so a reminder already shown is recognised. */
  readonly cle: string;
  /** When to show it, in milliseconds since the epoch. */
  readonly instant: number;
  /** When the session starts; past that, the reminder has no use any more. */
  readonly echeance: number;
  readonly titre: string;
  readonly corps: string;
  /** "AAAA-MM-JJ": the day "Ma semaine" opens on when the reminder is clicked. */
  readonly jour: string;
}

/** "16h", "16h30". */
export function afficherHeure(minutes: number): string {
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m === 0 ? `${h}h` : `${h}h${String(m).padStart(2, '0')}`;
}

function instantLocal(jour: Jour, minutes: number): number {
  return new Date(jour.annee, jour.mois - 1, jour.jour, Math.floor(minutes / 60), minutes % 60).getTime();
}

/**
 * Reminders of the sessions starting after `maintenant` on today or the next `jours` days. A reminder whose
 * moment has passed while its session is still ahead (the application was started late) is due at once.
 */
export function rappelsAVenir(tables: TablesObjectif, maintenant: Date, jours = 2): Rappel[] {
  const reelles = tablesDuMode(tables, false);
  const matieres = matieresProgramme(reelles);
  const aujourdhui = jourLocal(maintenant);
  const limite = cleJour(ajouterJours(aujourdhui, jours));
  const rappels: Rappel[] = [];
  for (const e of actifs(reelles, REGISTRE_REVISIONS.table)) {
    if (texteChamp(e, 'statut') === STATUT_TERMINE) continue;
    const jour = lireJour(texteChamp(e, 'date_seance'));
    if (!jour || cleJour(jour) < cleJour(aujourdhui) || cleJour(jour) > limite) continue;
    const depart = departSeance(texteChamp(e, 'creneau_horaire'), undefined);
    if (!depart) continue;
    const echeance = instantLocal(jour, depart.debut);
    if (echeance <= maintenant.getTime()) continue;
    const code = texteChamp(e, 'code_matiere');
    const matiere = matieres.get(cleMatiere(code))?.nom ?? (code || 'Séance de révision');
    const duree = e['duree_minutes'];
    const details = [
      texteChamp(e, 'type_revision'),
      typeof duree === 'number' && duree > 0 ? afficherMinutes(duree) : '',
      texteChamp(e, 'theme_revise'),
    ].filter((t) => t !== '');
    rappels.push({
      cle: `seance-${texteChamp(e, 'id')}-${cleJour(jour)}-${depart.debut}`,
      instant: echeance - AVANCE_RAPPEL_MINUTES * 60_000,
      echeance,
      titre: `Séance à ${afficherHeure(depart.debut)} : ${matiere}`,
      corps: details.join(' · '),
      jour: cleJour(jour),
    });
  }
  return rappels.sort((a, b) => a.instant - b.instant || a.cle.localeCompare(b.cle));
}

function compter(n: number, singulier: string, pluriel: string): string {
  return `${n} ${n > 1 ? pluriel : singulier}`;
}

/**
 * "3 séances aujourd'hui, 1 en retard", with the day's exams; undefined when the day holds nothing and no
 * session is late, since an empty summary is noise.
 */
export function resumeDuJour(tables: TablesObjectif, maintenant: Date): Rappel | undefined {
  const reelles = tablesDuMode(tables, false);
  const aujourdhui = jourLocal(maintenant);
  const elements = elementsEntre(reelles, aujourdhui, aujourdhui, aujourdhui).get(cleJour(aujourdhui)) ?? [];
  const seances = elements.filter((e) => e.genre === 'seance').length;
  const epreuves = elements.length - seances;
  const retard = seancesEnRetard(reelles, aujourdhui);
  if (seances === 0 && epreuves === 0 && retard === 0) return undefined;
  const parties = [
    seances === 0 ? "Aucune séance aujourd'hui" : `${compter(seances, 'séance', 'séances')} aujourd'hui`,
  ];
  if (retard > 0) parties.push(`${retard} en retard`);
  if (epreuves > 0) parties.push(`${compter(epreuves, 'épreuve', 'épreuves')} aujourd'hui`);
  const cle = cleJour(aujourdhui);
  return {
    cle: `resume-${cle}`,
    instant: maintenant.getTime(),
    echeance: instantLocal(ajouterJours(aujourdhui, 1), 0),
    titre: `Ma semaine — ${nomJour(aujourdhui)}`,
    corps: parties.join(', '),
    jour: cle,
  };
}
