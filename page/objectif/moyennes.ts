// Per subject, the average of its marks and its target; over all subjects, the predicted average weighted by
// coefficient and the target average. Subjects come from the programme register, marks from the past-papers
// register, linked by the subject code. Values that cannot be trusted are left out and listed to be corrected.
import type { ValeursEnregistrement } from '../definition';
import { arrondiCentieme } from './arrondi';
import { cleJour, lireJour } from './dates-jour';
import { lireCoefficient, lireNote } from './lecture-valeurs';
import { mentionPour, type Mention } from './mention';
import {
  REGISTRE_MATIERES,
  REGISTRE_NOTES,
  enregistrementsComptes,
  referenceEnregistrement,
  texteChamp,
  type TablesObjectif,
} from './registres';

export interface NoteDatee {
  readonly id: string;
  readonly reference: string;
  /** "JJ/MM/AAAA" as stored; `cle` is its "AAAA-MM-JJ" form, empty when the date cannot be read. */
  readonly date: string;
  readonly cle: string;
  readonly note: number;
}

export interface BilanMatiere {
  readonly code: string;
  readonly nom: string;
  readonly coefficient: number;
  /** Oldest first; marks without a readable date come first. */
  readonly notes: readonly NoteDatee[];
  /** Unrounded; undefined without marks. */
  readonly moyenne: number | undefined;
  /** The target of the latest record that has one. */
  readonly visee: number | undefined;
}

export interface ElementACorriger {
  /** Short name of the register ("Programme", "Annales & Notes"). */
  readonly registre: string;
  readonly reference: string;
  readonly motif: string;
}

export interface BilanObjectif {
  readonly matieres: readonly BilanMatiere[];
  /** Predicted average, rounded to two decimals; undefined while no subject has a mark. */
  readonly moyenne: number | undefined;
  readonly mention: Mention | undefined;
  /** Target average over the subjects that have a target, rounded to two decimals. */
  readonly moyenneVisee: number | undefined;
  readonly aCorriger: readonly ElementACorriger[];
}

/** Subject codes are matched as typed, ignoring surrounding blanks and case. */
function cleMatiere(code: string): string {
  return code.trim().toLocaleLowerCase('fr');
}

interface Matiere {
  code: string;
  nom: string;
  coefficient: number;
  modifie: string;
}

function matieres(tables: TablesObjectif, aCorriger: ElementACorriger[]): Map<string, Matiere> {
  const parCle = new Map<string, Matiere>();
  for (const e of enregistrementsComptes(tables, REGISTRE_MATIERES)) {
    const code = texteChamp(e, 'code_matiere');
    const coefficient = lireCoefficient(e['coefficient']);
    if (coefficient === undefined) {
      aCorriger.push({
        registre: REGISTRE_MATIERES.nomCourt,
        reference: referenceEnregistrement(e, REGISTRE_MATIERES),
        motif: `Coefficient « ${texteChamp(e, 'coefficient')} » : un nombre entier positif est attendu.`,
      });
      continue;
    }
    if (code === '') continue;
    // Several chapters of one subject share its code: the most recently modified row speaks for it.
    const modifie = texteChamp(e, 'modifie_le');
    const actuelle = parCle.get(cleMatiere(code));
    if (actuelle && actuelle.modifie > modifie) continue;
    parCle.set(cleMatiere(code), { code, nom: texteChamp(e, 'matiere_serie') || code, coefficient, modifie });
  }
  return parCle;
}

interface Epreuve {
  readonly note: NoteDatee | undefined;
  readonly visee: number | undefined;
  readonly ordre: string;
}

function motifNote(libelle: string, texte: string): string {
  return `${libelle} « ${texte} » : une note de 0 à 20 est attendue.`;
}

function libelleChamp(cle: string): string {
  return REGISTRE_NOTES.champs.find((c) => c.cle === cle)?.libelle ?? cle;
}

function lireEpreuve(e: ValeursEnregistrement, aCorriger: ElementACorriger[]): Epreuve | undefined {
  const reference = referenceEnregistrement(e, REGISTRE_NOTES);
  const obtenue = lireNote(e['note_obtenue']);
  const visee = lireNote(e['note_visee']);
  const motifs: string[] = [];
  if (obtenue.genre === 'invalide') motifs.push(motifNote(libelleChamp('note_obtenue'), obtenue.texte));
  if (visee.genre === 'invalide') motifs.push(motifNote(libelleChamp('note_visee'), visee.texte));
  if (motifs.length > 0) {
    for (const motif of motifs) aCorriger.push({ registre: REGISTRE_NOTES.nomCourt, reference, motif });
    return undefined;
  }
  const date = texteChamp(e, 'date_composition');
  const jour = lireJour(date);
  const cle = jour ? cleJour(jour) : '';
  return {
    note:
      obtenue.genre === 'valide'
        ? { id: texteChamp(e, 'id'), reference, date, cle, note: obtenue.note }
        : undefined,
    visee: visee.genre === 'valide' ? visee.note : undefined,
    ordre: `${cle}|${texteChamp(e, 'modifie_le')}`,
  };
}

function moyenne(notes: readonly NoteDatee[]): number | undefined {
  if (notes.length === 0) return undefined;
  return notes.reduce((s, n) => s + n.note, 0) / notes.length;
}

/** Σ coefficient × value / Σ coefficient over the subjects where `valeur` is known, rounded. */
function ponderee(
  liste: readonly BilanMatiere[],
  valeur: (m: BilanMatiere) => number | undefined,
): number | undefined {
  let somme = 0;
  let coefficients = 0;
  for (const m of liste) {
    const v = valeur(m);
    if (v === undefined) continue;
    somme += m.coefficient * v;
    coefficients += m.coefficient;
  }
  return coefficients > 0 ? arrondiCentieme(somme / coefficients) : undefined;
}

export function bilanObjectif(tables: TablesObjectif): BilanObjectif {
  const aCorriger: ElementACorriger[] = [];
  const parCle = matieres(tables, aCorriger);
  const epreuves = new Map<string, Epreuve[]>();
  for (const e of enregistrementsComptes(tables, REGISTRE_NOTES)) {
    const code = texteChamp(e, 'code_matiere');
    const matiere = parCle.get(cleMatiere(code));
    if (!matiere) {
      // A mark that names no subject of the programme cannot be weighted; without a mark there is no loss.
      if (lireNote(e['note_obtenue']).genre !== 'vide')
        aCorriger.push({
          registre: REGISTRE_NOTES.nomCourt,
          reference: referenceEnregistrement(e, REGISTRE_NOTES),
          motif: `Matière « ${code} » absente du programme : la note n'est pas comptée.`,
        });
      continue;
    }
    const epreuve = lireEpreuve(e, aCorriger);
    if (!epreuve) continue;
    const liste = epreuves.get(cleMatiere(code)) ?? [];
    liste.push(epreuve);
    epreuves.set(cleMatiere(code), liste);
  }

  const bilans: BilanMatiere[] = [...parCle.entries()]
    .map(([cle, m]) => {
      const liste = [...(epreuves.get(cle) ?? [])].sort((a, b) =>
        a.ordre < b.ordre ? -1 : a.ordre > b.ordre ? 1 : 0,
      );
      const notes = liste.flatMap((ep) => (ep.note ? [ep.note] : []));
      const visee = liste.findLast((ep) => ep.visee !== undefined)?.visee;
      return { code: m.code, nom: m.nom, coefficient: m.coefficient, notes, moyenne: moyenne(notes), visee };
    })
    .sort((a, b) => a.code.localeCompare(b.code, 'fr'));

  const moyenneGenerale = ponderee(bilans, (m) => m.moyenne);
  return {
    matieres: bilans,
    moyenne: moyenneGenerale,
    mention: moyenneGenerale === undefined ? undefined : mentionPour(moyenneGenerale),
    moyenneVisee: ponderee(bilans, (m) => m.visee),
    aCorriger,
  };
}
