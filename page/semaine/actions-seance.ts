// The two one-click actions on a late session, as the values the record form would save: only the status or
// only the date changes, every other field keeps its stored value. A postponed session moves to the day after
// its own, but never to a day already gone: a session late by a week lands on tomorrow, not on last Tuesday.
import type { ValeursEnregistrement } from '../definition';
import { formaterDate } from '../engine/dates';
import { ajouterJours, cleJour, lireJour, type Jour } from '../objectif/dates-jour';
import { texteChamp } from '../objectif/registres';
import { STATUT_TERMINE } from './elements-semaine';

export type ActionSeance = 'fait' | 'reporter';

/** The changed fields, or undefined when the session's date cannot be read (nothing to postpone). */
export function changementsAction(
  action: ActionSeance,
  seance: ValeursEnregistrement,
  aujourdhui: Jour,
): Partial<ValeursEnregistrement> | undefined {
  if (action === 'fait') return { statut: STATUT_TERMINE };
  const jour = lireJour(texteChamp(seance, 'date_seance'));
  if (!jour) return undefined;
  const lendemain = ajouterJours(jour, 1);
  const demain = ajouterJours(aujourdhui, 1);
  const jourRetenu = cleJour(lendemain) > cleJour(demain) ? lendemain : demain;
  return { date_seance: formaterDate(jourRetenu.jour, jourRetenu.mois, jourRetenu.annee) };
}
