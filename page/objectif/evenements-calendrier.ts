// Records of the revision plan and of the official exams as calendar events. Sessions are timed when their
// slot reads as a time, otherwise all-day; exams are always all-day, at their centre.
import { APPLICATION, type DefinitionModule, type ValeursEnregistrement } from '../definition';
import { departSeance } from './creneau-horaire';
import { ajouterJours, lireJour } from './dates-jour';
import type { EvenementCalendrier, Moment } from './ics';
import { lireEntierPositif } from './lecture-valeurs';
import { REGISTRE_EPREUVES, REGISTRE_REVISIONS, compte, texteChamp } from './registres';

export interface EvenementsModule {
  readonly evenements: readonly EvenementCalendrier[];
  /** Records left out because their date cannot be read. */
  readonly sansDate: number;
}

/** A session whose slot gives no end and whose length is not a positive whole number lasts an hour. */
export const DUREE_PAR_DEFAUT_MINUTES = 60;

function libelle(module: DefinitionModule, cle: string): string {
  return module.champs.find((c) => c.cle === cle)?.libelle ?? cle;
}

/** "Libellé : valeur" lines for the filled fields, in the order given, then the notes. */
function description(module: DefinitionModule, e: ValeursEnregistrement, cles: readonly string[]): string {
  const lignes = cles.flatMap((cle) => {
    const valeur = texteChamp(e, cle);
    return valeur === '' ? [] : [`${libelle(module, cle)} : ${valeur}`];
  });
  const notes = texteChamp(e, 'observations');
  if (notes !== '') lignes.push('', notes);
  return lignes.join('\n');
}

function uid(module: DefinitionModule, e: ValeursEnregistrement): string {
  return `${module.id}-${texteChamp(e, 'id')}@${APPLICATION.identifiantPaquet}`;
}

function sequence(e: ValeursEnregistrement): number {
  const version = Number(e['version_enregistrement']);
  return Number.isInteger(version) && version > 0 ? version : 0;
}

/** Training records never leave the page; cancelled ones go out as cancelled, so a re-import updates them. */
function exportables(enregistrements: readonly ValeursEnregistrement[]): ValeursEnregistrement[] {
  return enregistrements.filter((e) => e['est_formation'] !== true);
}

function seance(e: ValeursEnregistrement): EvenementCalendrier | undefined {
  const jour = lireJour(texteChamp(e, 'date_seance'));
  if (!jour) return undefined;
  const m = REGISTRE_REVISIONS;
  const theme = texteChamp(e, 'theme_revise');
  const methode = texteChamp(e, 'type_revision');
  const resume =
    theme && methode ? `${theme} (${methode})` : theme || methode || texteChamp(e, 'code_seance');
  const depart = departSeance(texteChamp(e, 'creneau_horaire'), lireEntierPositif(e['duree_minutes']));
  let debut: Moment = { jour };
  let fin: Moment = { jour: ajouterJours(jour, 1) };
  if (depart) {
    const finMinutes = depart.debut + (depart.duree ?? DUREE_PAR_DEFAUT_MINUTES);
    debut = { jour, minutes: depart.debut };
    fin = { jour: ajouterJours(jour, Math.floor(finMinutes / 1440)), minutes: finMinutes % 1440 };
  }
  return {
    uid: uid(m, e),
    sequence: sequence(e),
    resume,
    description: description(m, e, [
      'code_matiere',
      'type_revision',
      'creneau_horaire',
      'duree_minutes',
      'statut',
      'code_seance',
    ]),
    debut,
    fin,
    annule: !compte(e),
  };
}

function epreuve(e: ValeursEnregistrement): EvenementCalendrier | undefined {
  const jour = lireJour(texteChamp(e, 'date_epreuve'));
  if (!jour) return undefined;
  const m = REGISTRE_EPREUVES;
  const lieu = texteChamp(e, 'centre_examen');
  return {
    uid: uid(m, e),
    sequence: sequence(e),
    resume:
      texteChamp(e, 'intitule_obligation') ||
      texteChamp(e, 'nature_obligation') ||
      texteChamp(e, 'code_convocation'),
    description: description(m, e, ['nature_obligation', 'code_matiere', 'statut', 'code_convocation']),
    ...(lieu ? { lieu } : {}),
    debut: { jour },
    fin: { jour: ajouterJours(jour, 1) },
    annule: !compte(e),
  };
}

const CONVERSIONS: Readonly<Record<string, (e: ValeursEnregistrement) => EvenementCalendrier | undefined>> = {
  [REGISTRE_REVISIONS.id]: seance,
  [REGISTRE_EPREUVES.id]: epreuve,
};

/** Whether the module's records can go to a calendar. */
export function aCalendrier(moduleId: string): boolean {
  return Object.hasOwn(CONVERSIONS, moduleId);
}

export function evenementsModule(
  moduleId: string,
  enregistrements: readonly ValeursEnregistrement[],
): EvenementsModule {
  const convertir = CONVERSIONS[moduleId];
  if (!convertir) return { evenements: [], sansDate: 0 };
  const evenements: EvenementCalendrier[] = [];
  let sansDate = 0;
  for (const e of exportables(enregistrements)) {
    const evenement = convertir(e);
    if (evenement) evenements.push(evenement);
    else sansDate += 1;
  }
  return { evenements, sansDate };
}
