// Per subject, the mark the next test must bring for the subject's average to reach its target: every mark
// of a subject weighs the same in its average, so after n marks averaging m the next one x gives
// (n·m + x) / (n + 1), and x = target·(n + 1) − n·m.
import { plafondCentieme } from './arrondi';
import { NOTE_MAX } from './lecture-valeurs';
import type { BilanMatiere } from './moyennes';

export type ProchainDevoir =
  | { readonly genre: 'atteint' }
  | { readonly genre: 'atteignable'; readonly note: number }
  | { readonly genre: 'hors-de-portee'; readonly note: number };

/** Undefined for a subject without a target. */
export function prochainDevoir(matiere: BilanMatiere): ProchainDevoir | undefined {
  const cible = matiere.visee;
  if (cible === undefined) return undefined;
  const n = matiere.notes.length;
  const somme = matiere.notes.reduce((s, x) => s + x.note, 0);
  if (n > 0 && somme / n >= cible - 1e-9) return { genre: 'atteint' };
  const note = plafondCentieme(cible * (n + 1) - somme);
  return note > NOTE_MAX ? { genre: 'hors-de-portee', note } : { genre: 'atteignable', note };
}

/** "16,2", "15", "12,75": the mark without trailing zeros, as a sentence reads it. */
export function noteCourte(note: number): string {
  return String(Math.round(note * 100) / 100).replace('.', ',');
}

/** "de Physique", "d'Histoire-Géographie". */
function de(nom: string): string {
  return /^[aeiouyàâäéèêëîïôöùûüh]/i.test(nom) ? `d'${nom}` : `de ${nom}`;
}

export function texteProchainDevoir(nom: string, besoin: ProchainDevoir): string {
  switch (besoin.genre) {
    case 'atteint':
      return `Objectif déjà atteint en ${nom} : garde ce niveau.`;
    case 'hors-de-portee':
      return `Objectif hors de portée au prochain devoir ${de(nom)} : il faudrait ${noteCourte(besoin.note)} /20.`;
    default:
      return `Il te faut ${noteCourte(besoin.note)} au prochain devoir ${de(nom)}.`;
  }
}
