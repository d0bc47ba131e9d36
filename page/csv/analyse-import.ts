// What an import would do, worked out before anything is written: the file read and mapped to the module's
// fields, every row's values, the values replaced or unreadable, the rows whose reference already exists;
// then, for the user's choice about those rows, the records to write.
import {
  valeurAuto,
  type DefinitionChamp,
  type DefinitionModule,
  type ValeursEnregistrement,
} from '../definition';
import { completerCalcules } from '../engine/enveloppe';
import { versionDeBase } from '../engine/formulaire-valeurs';
import { decoderOctets, lireTableau, type Encodage, type Separateur } from './lecture-csv';
import {
  MESSAGE_AUCUNE_DONNEE,
  MESSAGE_ILLISIBLE,
  messageGuillemetOuvert,
  type ValeurSignalee,
} from './messages-csv';
import { estNumerique, valeurCellule } from './valeurs-csv';

export type ChoixDoublons = 'ignorer' | 'mettre-a-jour' | 'ajouter';

export interface ColonneCsv {
  readonly entete: string;
  /** The field the header names, by key or label in any letter case; absent for an ignored column. */
  readonly champ?: DefinitionChamp;
}

export interface ValeurRemplacee {
  readonly ligne: number;
  readonly colonne: string;
  readonly texte: string;
  readonly valeur: unknown;
}

export interface LigneImport {
  readonly numero: number;
  /** Per field key, the cell read and the header it came from (the rightmost column of a field wins). */
  readonly cellules: ReadonlyMap<string, { readonly texte: string; readonly colonne: string }>;
  /** The values of a new record: cells converted, computed fields recomputed, automatic values filled. */
  readonly valeurs: Readonly<Record<string, unknown>>;
  /** The row's reference is already in the table. */
  readonly referencePresente: boolean;
  /**
   * The stored record this row stands for: one carrying its reference, never given to another row. Absent
   * when the file has more rows with this reference than the table has records (several chapters share a
   * subject's code).
   */
  readonly existant?: ValeursEnregistrement;
}

export interface AnalyseImport {
  readonly encodage: Encodage;
  readonly separateur: Separateur;
  readonly colonnes: readonly ColonneCsv[];
  /** Fields named by at least one column, in definition order. */
  readonly reconnues: readonly DefinitionChamp[];
  readonly ignorees: readonly string[];
  readonly lignes: readonly LigneImport[];
  readonly signalees: readonly ValeurSignalee[];
  readonly remplacees: readonly ValeurRemplacee[];
  /** Rows whose reference (the module's first list column) is already in the table. */
  readonly doublons: number;
  /** Fewer than half of the module's fields are named: the file likely belongs to another module. */
  readonly autreModule: boolean;
}

export type ResultatAnalyse =
  { readonly ok: true; readonly analyse: AnalyseImport } | { readonly ok: false; readonly message: string };

function correspondance(module: DefinitionModule, entete: readonly string[]): ColonneCsv[] {
  const parNom = new Map<string, DefinitionChamp>();
  for (const champ of module.champs) {
    parNom.set(champ.cle.toLowerCase(), champ);
    if (!parNom.has(champ.libelle.toLowerCase())) parNom.set(champ.libelle.toLowerCase(), champ);
  }
  return entete.map((cellule) => {
    const champ = parNom.get(cellule.toLowerCase());
    return champ ? { entete: cellule, champ } : { entete: cellule };
  });
}

/** The text a stored value has in an exported file: what an untouched cell reads back as. */
function texteStocke(valeur: unknown): string {
  return valeur === undefined || valeur === null ? '' : String(valeur).trim();
}

function vide(valeur: unknown): boolean {
  return valeur === undefined || valeur === null || valeur === '';
}

export function champReference(module: DefinitionModule): string | undefined {
  return module.colonnes[0];
}

type LigneLue = Omit<LigneImport, 'referencePresente' | 'existant'> & { readonly reference: string };

/** How many of the row's cells name the stored record's values. */
function cellulesEgales(module: DefinitionModule, ligne: LigneLue, stocke: ValeursEnregistrement): number {
  let egales = 0;
  for (const champ of module.champs) {
    const cellule = ligne.cellules.get(champ.cle);
    if (cellule && champ.type !== 'calcule' && celluleInchangee(champ, cellule.texte, stocke[champ.cle]))
      egales += 1;
  }
  return egales;
}

/**
 * Gives each row the stored record it stands for. A reference may be carried by several records (the
 * chapters of one subject share its code), so each stored record goes to one row only: first to the rows
 * that name it cell for cell, then to the closest of the rest, in file order.
 */
function apparier(
  module: DefinitionModule,
  lignes: readonly LigneLue[],
  parReference: ReadonlyMap<string, readonly ValeursEnregistrement[]>,
): LigneImport[] {
  const pris = new Set<ValeursEnregistrement>();
  const existants = new Map<LigneLue, ValeursEnregistrement>();
  const champsLus = (l: LigneLue) =>
    module.champs.filter((c) => c.type !== 'calcule' && l.cellules.has(c.cle)).length;
  for (const exact of [true, false]) {
    for (const ligne of lignes) {
      if (existants.has(ligne)) continue;
      let retenu: ValeursEnregistrement | undefined;
      let meilleur = -1;
      for (const candidat of parReference.get(ligne.reference) ?? []) {
        if (pris.has(candidat)) continue;
        const egales = cellulesEgales(module, ligne, candidat);
        if (exact ? egales !== champsLus(ligne) : egales <= meilleur) continue;
        retenu = candidat;
        meilleur = egales;
        if (exact) break;
      }
      if (retenu) {
        pris.add(retenu);
        existants.set(ligne, retenu);
      }
    }
  }
  return lignes.map((ligne) => {
    const { reference, ...reste } = ligne;
    const existant = existants.get(ligne);
    return {
      ...reste,
      referencePresente: reference !== '' && parReference.has(reference),
      ...(existant ? { existant } : {}),
    };
  });
}

/**
 * Reads the file's bytes for the module. `existants` are the records of the list the import adds to; `maintenant`
 * is the clock of the first row, each next row taking one millisecond more, so that the generated codes of
 * rows without one differ as they did when every row was written at its own moment.
 */
export function analyserImport(
  module: DefinitionModule,
  octets: ArrayBuffer,
  existants: readonly ValeursEnregistrement[],
  maintenant: Date,
): ResultatAnalyse {
  const decode = decoderOctets(octets);
  if (!decode) return { ok: false, message: MESSAGE_ILLISIBLE };
  const tableau = lireTableau(decode.texte);
  if (!tableau.ok) return { ok: false, message: messageGuillemetOuvert(tableau.ligneGuillemetOuvert) };
  const [entete, ...donnees] = tableau.lignes;
  if (!entete || donnees.length === 0) return { ok: false, message: MESSAGE_AUCUNE_DONNEE };
  const colonnes = correspondance(module, entete.cellules);
  // A header naming none of the module's fields is not this module's file: every row would become a record
  // holding nothing but automatic values.
  if (colonnes.every((c) => !c.champ)) return { ok: false, message: MESSAGE_ILLISIBLE };

  const cleReference = champReference(module);
  const parReference = new Map<string, ValeursEnregistrement[]>();
  if (cleReference) {
    for (const e of existants) {
      const reference = texteStocke(e[cleReference]);
      if (reference === '') continue;
      const liste = parReference.get(reference) ?? [];
      liste.push(e);
      parReference.set(reference, liste);
    }
  }

  const signalees: ValeurSignalee[] = [];
  const remplacees: ValeurRemplacee[] = [];
  const lignes = donnees.map((ligne, rang): LigneLue => {
    const cellules = new Map<string, { texte: string; colonne: string }>();
    colonnes.forEach((colonne, i) => {
      const texte = ligne.cellules[i];
      if (colonne.champ && texte !== undefined)
        cellules.set(colonne.champ.cle, { texte, colonne: colonne.entete });
    });
    const valeurs: Record<string, unknown> = { est_exemple: false };
    // In the file's column order, so the reports read as the row does.
    for (const [cle, cellule] of cellules) {
      const champ = module.champs.find((c) => c.cle === cle);
      if (!champ || champ.type === 'calcule') continue;
      const lue = valeurCellule(champ, cellule.texte);
      valeurs[champ.cle] = lue.valeur;
      const trace = { ligne: ligne.numero, colonne: cellule.colonne, texte: cellule.texte };
      if (lue.raison) signalees.push({ ...trace, raison: lue.raison });
      else if (cellule.texte !== '' && String(lue.valeur) !== cellule.texte) {
        remplacees.push({ ...trace, valeur: lue.valeur });
      }
    }
    // A decimal comma left unquoted in a comma-separated file shifts every cell after it: said, not guessed.
    const enTrop = ligne.cellules.slice(colonnes.length);
    if (enTrop.some((c) => c !== '')) {
      signalees.push({
        ligne: ligne.numero,
        colonne: colonnes.at(-1)?.entete ?? '',
        texte: enTrop.join(tableau.separateur),
        raison: 'cellules',
      });
    }
    const reference = cleReference ? texteStocke(valeurs[cleReference]) : '';
    const instant = new Date(maintenant.getTime() + rang);
    for (const champ of module.champs) {
      if (champ.type === 'calcule') {
        if (!champ.calcule) continue;
        valeurs[champ.cle] = champ.calcule(valeurs);
        const cellule = cellules.get(champ.cle);
        if (cellule && cellule.texte !== '' && String(valeurs[champ.cle]) !== cellule.texte) {
          remplacees.push({
            ligne: ligne.numero,
            colonne: cellule.colonne,
            texte: cellule.texte,
            valeur: valeurs[champ.cle],
          });
        }
      } else if (champ.auto && vide(valeurs[champ.cle])) {
        valeurs[champ.cle] = valeurAuto(champ.auto, instant);
      }
    }
    return { numero: ligne.numero, cellules, valeurs, reference };
  });
  const apparies = apparier(module, lignes, parReference);

  const reconnues = module.champs.filter((champ) => colonnes.some((c) => c.champ === champ));
  return {
    ok: true,
    analyse: {
      encodage: decode.encodage,
      separateur: tableau.separateur,
      colonnes,
      reconnues,
      ignorees: colonnes.filter((c) => !c.champ).map((c) => c.entete),
      lignes: apparies,
      signalees,
      remplacees,
      doublons: apparies.filter((l) => l.referencePresente).length,
      autreModule: reconnues.length * 2 < module.champs.length,
    },
  };
}

/** One record to write: a new one (no `id`), or an update of a stored one with the version it was read at. */
export interface FicheImport {
  readonly valeurs: ValeursEnregistrement;
  readonly versionDeBase?: number;
}

export interface PlanImport {
  readonly fiches: readonly FicheImport[];
  readonly creees: number;
  readonly misesAJour: number;
  readonly ignorees: number;
  /** Rows to update whose every cell already matches the stored record: nothing to write. */
  readonly inchangees: number;
}

/** A cell left as the export wrote it, or naming the stored value another way (2500,5 for 2500.5). */
function celluleInchangee(champ: DefinitionChamp, texte: string, stocke: unknown): boolean {
  if (texte === texteStocke(stocke)) return true;
  const lue = valeurCellule(champ, texte).valeur;
  if (estNumerique(champ)) return !vide(stocke) && Number(stocke) === lue;
  return lue === stocke;
}

/**
 * The stored record with only the edited cells laid over it, its computed fields recomputed; undefined when no
 * cell differs from it, so an untouched row writes nothing (no new version, no journal entry).
 */
function miseAJour(module: DefinitionModule, ligne: LigneImport, existant: ValeursEnregistrement) {
  const modifies: Record<string, unknown> = {};
  for (const champ of module.champs) {
    const cellule = ligne.cellules.get(champ.cle);
    if (!cellule || champ.type === 'calcule') continue;
    if (!celluleInchangee(champ, cellule.texte, existant[champ.cle])) {
      modifies[champ.cle] = valeurCellule(champ, cellule.texte).valeur;
    }
  }
  if (Object.keys(modifies).length === 0) return undefined;
  const champs: Record<string, unknown> = {};
  for (const champ of module.champs) if (champ.cle in existant) champs[champ.cle] = existant[champ.cle];
  const creeLe = existant['cree_le'];
  return {
    valeurs: {
      ...completerCalcules(module, { ...champs, ...modifies }),
      est_exemple: false,
      id: String(existant['id']),
      ...(typeof creeLe === 'string' ? { cree_le: creeLe } : {}),
    },
    versionDeBase: versionDeBase(existant),
  };
}

/** The records to write, in file order, for the user's choice about rows whose reference exists. */
export function planifierImport(
  module: DefinitionModule,
  analyse: AnalyseImport,
  choix: ChoixDoublons,
): PlanImport {
  const fiches: FicheImport[] = [];
  let misesAJour = 0;
  let ignorees = 0;
  let inchangees = 0;
  for (const ligne of analyse.lignes) {
    if (!ligne.referencePresente || choix === 'ajouter') {
      fiches.push({ valeurs: ligne.valeurs });
    } else if (choix === 'ignorer') ignorees += 1;
    else if (!ligne.existant) {
      // Every stored record of this reference went to another row: this one is new.
      fiches.push({ valeurs: ligne.valeurs });
    } else {
      const fiche = miseAJour(module, ligne, ligne.existant);
      if (fiche) {
        fiches.push(fiche);
        misesAJour += 1;
      } else inchangees += 1;
    }
  }
  return { fiches, creees: fiches.length - misesAJour, misesAJour, ignorees, inchangees };
}
