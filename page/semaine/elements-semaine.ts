// What a week holds: the revision sessions, the mock exams and past papers, and the official exams of each day,
// in the order the day lives them. The tables given are those of one mode (real or training records); cancelled
// records are left out here.
import { STATUT_ANNULE, type ValeursEnregistrement } from '../definition';
import { departSeance } from '../objectif/creneau-horaire';
import { ajouterJours, cleJour, lireJour, type Jour } from '../objectif/dates-jour';
import { lireEntierPositif } from '../objectif/lecture-valeurs';
import {
  REGISTRE_EPREUVES,
  REGISTRE_MATIERES,
  REGISTRE_NOTES,
  REGISTRE_REVISIONS,
  texteChamp,
  type TablesObjectif,
} from '../objectif/registres';
import { joursDeLaSemaine } from './semaine';

export const STATUT_PLANIFIE = 'Planifié';
export const STATUT_TERMINE = 'Terminé';

export type GenreElement = 'seance' | 'composition' | 'epreuve';

export interface ElementSemaine {
  readonly genre: GenreElement;
  readonly table: string;
  readonly id: string;
  /** The record's reference code. */
  readonly reference: string;
  /** "AAAA-MM-JJ" of its day. */
  readonly cle: string;
  /** Minutes after midnight; undefined when no time is known (the element then closes the day). */
  readonly debut: number | undefined;
  /** Minutes; undefined when unknown. */
  readonly duree: number | undefined;
  readonly titre: string;
  /** The subject's name from the programme, else its code as typed, else empty. */
  readonly matiere: string;
  /** The method, the kind of test or the kind of step. */
  readonly detail: string;
  readonly statut: string;
  /** A session whose day has passed while it is still planned. */
  readonly enRetard: boolean;
  readonly enregistrement: ValeursEnregistrement;
}

export interface JourSemaine {
  readonly jour: Jour;
  readonly cle: string;
  readonly elements: readonly ElementSemaine[];
}

export interface MatiereProgramme {
  readonly code: string;
  readonly nom: string;
  /** Undefined when the programme's coefficient is not a positive whole number. */
  readonly coefficient: number | undefined;
}

/** Subject codes match as typed, ignoring surrounding blanks and case. */
export function cleMatiere(code: string): string {
  return code.trim().toLocaleLowerCase('fr');
}

/** Records of the register that are not cancelled. */
export function actifs(tables: TablesObjectif, table: string): readonly ValeursEnregistrement[] {
  return (tables[table] ?? []).filter((e) => e['statut'] !== STATUT_ANNULE);
}

/** The records of one mode: training records only in training mode, never otherwise. */
export function tablesDuMode(tables: TablesObjectif, formation: boolean): TablesObjectif {
  return Object.fromEntries(
    Object.entries(tables).map(([table, liste]) => [
      table,
      (liste ?? []).filter((e) => (e['est_formation'] === true) === formation),
    ]),
  );
}

/** The programme's subjects by code; several chapters share a code, the most recently modified one names it. */
export function matieresProgramme(tables: TablesObjectif): ReadonlyMap<string, MatiereProgramme> {
  const parCle = new Map<string, MatiereProgramme & { modifie: string }>();
  for (const e of actifs(tables, REGISTRE_MATIERES.table)) {
    const code = texteChamp(e, 'code_matiere');
    if (code === '') continue;
    const modifie = texteChamp(e, 'modifie_le');
    const actuelle = parCle.get(cleMatiere(code));
    if (actuelle && actuelle.modifie > modifie) continue;
    parCle.set(cleMatiere(code), {
      code,
      nom: texteChamp(e, 'matiere_serie') || code,
      coefficient: lireEntierPositif(e['coefficient']),
      modifie,
    });
  }
  return parCle;
}

/** A planned session whose day lies before today. */
export function seanceEnRetard(e: ValeursEnregistrement, aujourdhui: Jour): boolean {
  if (texteChamp(e, 'statut') !== STATUT_PLANIFIE) return false;
  const jour = lireJour(texteChamp(e, 'date_seance'));
  return jour !== undefined && cleJour(jour) < cleJour(aujourdhui);
}

/** Every late session of the register, whatever its week. */
export function seancesEnRetard(tables: TablesObjectif, aujourdhui: Jour): number {
  return actifs(tables, REGISTRE_REVISIONS.table).filter((e) => seanceEnRetard(e, aujourdhui)).length;
}

/**
 * The late sessions of the weeks before the one starting on `lundi`, which its screen does not show: how many,
 * and the day of the earliest, so that the student can go and settle them.
 */
export function retardsAvant(
  tables: TablesObjectif,
  lundi: Jour,
  aujourdhui: Jour,
): { readonly nombre: number; readonly plusAncien: Jour | undefined } {
  let nombre = 0;
  let plusAncien: Jour | undefined;
  for (const e of actifs(tables, REGISTRE_REVISIONS.table)) {
    if (!seanceEnRetard(e, aujourdhui)) continue;
    const jour = lireJour(texteChamp(e, 'date_seance'));
    if (jour === undefined || cleJour(jour) >= cleJour(lundi)) continue;
    nombre += 1;
    if (plusAncien === undefined || cleJour(jour) < cleJour(plusAncien)) plusAncien = jour;
  }
  return { nombre, plusAncien };
}

/** A session's length: its own, else its slot's; undefined when neither is known. */
export function dureeSeance(e: ValeursEnregistrement): number | undefined {
  const propre = lireEntierPositif(e['duree_minutes']);
  if (propre !== undefined) return propre;
  return departSeance(texteChamp(e, 'creneau_horaire'), undefined)?.duree;
}

function nomMatiere(matieres: ReadonlyMap<string, MatiereProgramme>, code: string): string {
  return matieres.get(cleMatiere(code))?.nom ?? code;
}

interface Lecture {
  readonly genre: GenreElement;
  readonly table: string;
  readonly champDate: string;
  readonly lire: (
    e: ValeursEnregistrement,
    matieres: ReadonlyMap<string, MatiereProgramme>,
    aujourdhui: Jour,
  ) => Omit<ElementSemaine, 'genre' | 'table' | 'cle' | 'enregistrement' | 'id'>;
}

const LECTURES: readonly Lecture[] = [
  {
    genre: 'seance',
    table: REGISTRE_REVISIONS.table,
    champDate: 'date_seance',
    lire: (e, matieres, aujourdhui) => ({
      reference: texteChamp(e, 'code_seance'),
      debut: departSeance(texteChamp(e, 'creneau_horaire'), undefined)?.debut,
      duree: dureeSeance(e),
      titre: texteChamp(e, 'theme_revise'),
      matiere: nomMatiere(matieres, texteChamp(e, 'code_matiere')),
      detail: texteChamp(e, 'type_revision'),
      statut: texteChamp(e, 'statut'),
      enRetard: seanceEnRetard(e, aujourdhui),
    }),
  },
  {
    genre: 'composition',
    table: REGISTRE_NOTES.table,
    champDate: 'date_composition',
    lire: (e, matieres) => ({
      reference: texteChamp(e, 'code_epreuve'),
      debut: undefined,
      duree: lireEntierPositif(e['temps_compose']),
      titre: texteChamp(e, 'intitule_sujet'),
      matiere: nomMatiere(matieres, texteChamp(e, 'code_matiere')),
      detail: texteChamp(e, 'type_epreuve'),
      statut: texteChamp(e, 'statut'),
      enRetard: false,
    }),
  },
  {
    genre: 'epreuve',
    table: REGISTRE_EPREUVES.table,
    champDate: 'date_epreuve',
    lire: (e, matieres) => ({
      reference: texteChamp(e, 'code_convocation'),
      debut: undefined,
      duree: undefined,
      titre: texteChamp(e, 'intitule_obligation'),
      matiere: nomMatiere(matieres, texteChamp(e, 'code_matiere')),
      detail: texteChamp(e, 'nature_obligation'),
      statut: texteChamp(e, 'statut'),
      enRetard: false,
    }),
  },
];

const RANG_GENRE: Readonly<Record<GenreElement, number>> = { epreuve: 0, composition: 1, seance: 2 };

/** Timed elements first by their time, then the untimed ones; exams before sessions, then by reference. */
export function comparerElements(a: ElementSemaine, b: ElementSemaine): number {
  const da = a.debut ?? Number.POSITIVE_INFINITY;
  const db = b.debut ?? Number.POSITIVE_INFINITY;
  if (da !== db) return da - db;
  if (a.genre !== b.genre) return RANG_GENRE[a.genre] - RANG_GENRE[b.genre];
  return a.reference.localeCompare(b.reference, 'fr') || a.id.localeCompare(b.id);
}

/** The elements dated from `premier` to `dernier` (both included), by day key. */
export function elementsEntre(
  tables: TablesObjectif,
  premier: Jour,
  dernier: Jour,
  aujourdhui: Jour,
): Map<string, ElementSemaine[]> {
  const matieres = matieresProgramme(tables);
  const debut = cleJour(premier);
  const fin = cleJour(dernier);
  const parJour = new Map<string, ElementSemaine[]>();
  for (const lecture of LECTURES) {
    for (const e of actifs(tables, lecture.table)) {
      const jour = lireJour(texteChamp(e, lecture.champDate));
      if (!jour) continue;
      const cle = cleJour(jour);
      if (cle < debut || cle > fin) continue;
      const element: ElementSemaine = {
        genre: lecture.genre,
        table: lecture.table,
        id: texteChamp(e, 'id'),
        cle,
        enregistrement: e,
        ...lecture.lire(e, matieres, aujourdhui),
      };
      const liste = parJour.get(cle) ?? [];
      liste.push(element);
      parJour.set(cle, liste);
    }
  }
  for (const liste of parJour.values()) liste.sort(comparerElements);
  return parJour;
}

/** Monday to Sunday of the week starting on `lundi`, each day with its elements in order. */
export function joursAvecElements(tables: TablesObjectif, lundi: Jour, aujourdhui: Jour): JourSemaine[] {
  const parJour = elementsEntre(tables, lundi, ajouterJours(lundi, 6), aujourdhui);
  return joursDeLaSemaine(lundi).map((jour) => {
    const cle = cleJour(jour);
    return { jour, cle, elements: parJour.get(cle) ?? [] };
  });
}
