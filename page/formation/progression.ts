// The learner's progress per module and the scoring of an evaluation. A stored note only rises, and the pass
// dates and the reference are set once; the clock is passed in.
import { APPLICATION, type DefinitionModule } from '../definition';
import { questionsModule } from './questions';

export const SEUIL_REUSSITE = 14;
export const NOMBRE_QUESTIONS = 5;
export const POINTS_PAR_BONNE_REPONSE = 4;
export const MESSAGE_EVALUATION_INCOMPLETE =
  "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.";

/** What the training screen knows of one module for the learner. */
export interface ProgressionModule {
  readonly note?: number;
  readonly dateReussite?: string;
  readonly dateDelivrance?: string;
  readonly reference?: string;
}

/** A row of the `formation` table. */
export interface FicheFormation {
  readonly id: string;
  readonly apprenant_id: string;
  readonly module_id: string;
  readonly etat: 'reussi' | 'en_cours';
  readonly note: number;
  readonly date_reussite?: string;
  readonly date_delivrance?: string;
  readonly reference: string;
}

export function idFicheFormation(apprenant: string, moduleId: string): string {
  return `${apprenant}::${moduleId}`;
}

export function estReussi(note: number | undefined): boolean {
  return note !== undefined && note >= SEUIL_REUSSITE;
}

function texte(valeur: unknown): string | undefined {
  return typeof valeur === 'string' ? valeur : undefined;
}

/**
 * The learner's progress by module id, read from the stored rows as they are: rows of other learners, rows
 * without a text module id and members of the wrong type are left out.
 */
export function progressionsApprenant(
  lignes: readonly unknown[],
  apprenant: string,
): ReadonlyMap<string, ProgressionModule> {
  const resultat = new Map<string, ProgressionModule>();
  for (const ligne of lignes) {
    if (typeof ligne !== 'object' || ligne === null) continue;
    const l = ligne as Record<string, unknown>;
    if (l['apprenant_id'] !== apprenant || typeof l['module_id'] !== 'string') continue;
    const note = l['note'];
    const dateReussite = texte(l['date_reussite']);
    const dateDelivrance = texte(l['date_delivrance']);
    const reference = texte(l['reference']);
    resultat.set(l['module_id'], {
      ...(typeof note === 'number' && Number.isFinite(note) ? { note } : {}),
      ...(dateReussite !== undefined ? { dateReussite } : {}),
      ...(dateDelivrance !== undefined ? { dateDelivrance } : {}),
      ...(reference !== undefined ? { reference } : {}),
    });
  }
  return resultat;
}

/** The last four digits of the time in milliseconds. */
export function suffixeHorodatage(maintenantMs: number): string {
  return String(Math.trunc(Math.abs(maintenantMs)))
    .padStart(4, '0')
    .slice(-4);
}

export function referenceCertificat(moduleId: string, maintenantMs: number): string {
  return `CERT-${APPLICATION.prefixeCourt}-${moduleId.toUpperCase()}-${suffixeHorodatage(maintenantMs)}`;
}

export function referenceDiplome(maintenantMs: number): string {
  return `DIPL-${APPLICATION.prefixeCourt}-${suffixeHorodatage(maintenantMs)}`;
}

export interface DemandeEvaluation {
  readonly module: DefinitionModule;
  readonly apprenant: string;
  /** The chosen option's position per question id. */
  readonly reponses: Readonly<Record<string, number>>;
  readonly precedente: ProgressionModule | undefined;
  /** Today as "JJ/MM/AAAA". */
  readonly aujourdhui: string;
  readonly maintenantMs: number;
}

export type ResultatEvaluation =
  | { readonly ok: false; readonly message: string }
  | {
      readonly ok: true;
      readonly fiche: FicheFormation;
      readonly score: number;
      readonly bonnes: number;
      readonly message: string;
    };

export function noterEvaluation(demande: DemandeEvaluation): ResultatEvaluation {
  const { module, apprenant, reponses, precedente } = demande;
  const questions = questionsModule(module);
  if (questions.some((q) => reponses[q.id] === undefined)) {
    return { ok: false, message: MESSAGE_EVALUATION_INCOMPLETE };
  }
  const bonnes = questions.filter((q) => reponses[q.id] === q.bonne).length;
  const score = POINTS_PAR_BONNE_REPONSE * bonnes;
  const note = Math.max(precedente?.note ?? 0, score);
  const reussi = estReussi(note);
  const dateReussite = precedente?.dateReussite ?? (reussi ? demande.aujourdhui : undefined);
  const dateDelivrance = precedente?.dateDelivrance ?? (reussi ? demande.aujourdhui : undefined);
  const fiche: FicheFormation = {
    id: idFicheFormation(apprenant, module.id),
    apprenant_id: apprenant,
    module_id: module.id,
    etat: reussi ? 'reussi' : 'en_cours',
    note,
    ...(dateReussite !== undefined ? { date_reussite: dateReussite } : {}),
    ...(dateDelivrance !== undefined ? { date_delivrance: dateDelivrance } : {}),
    reference: precedente?.reference ?? referenceCertificat(module.id, demande.maintenantMs),
  };
  const message =
    score >= SEUIL_REUSSITE
      ? `Évaluation réussie pour « ${module.nom} » : ${score}/20 (${bonnes}/5 bonnes réponses). Certificat officiel débloqué !`
      : `Note obtenue : ${score}/20 (${bonnes}/5). Le seuil requis est de ${SEUIL_REUSSITE}/20 — relisez le guide et réessayez.`;
  return { ok: true, fiche, score, bonnes, message };
}

export type BadgeProgression = { readonly libelle: string; readonly couleur: 'vert' | 'orange' };

export function badgeProgression(note: number | undefined): BadgeProgression {
  if (note === undefined) return { libelle: 'À commencer', couleur: 'orange' };
  return estReussi(note)
    ? { libelle: 'Réussi', couleur: 'vert' }
    : { libelle: 'À reprendre', couleur: 'orange' };
}

export function nombreModulesReussis(
  modules: readonly DefinitionModule[],
  progressions: ReadonlyMap<string, ProgressionModule>,
): number {
  return modules.filter((m) => estReussi(progressions.get(m.id)?.note)).length;
}
