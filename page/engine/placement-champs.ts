import type { DefinitionChamp } from '../definition';
import { presenterChamp } from './presentation-champ';

// Lays out a form without hand-written positions: each field gets a width profile from its key, label and
// type, fields are packed into rows of at most four, and each row's weights become whole percentages.

export type ProfilLargeur = 'compact' | 'modere' | 'genereux' | 'etendu' | 'pleine_largeur';
export type ColonneMobile = 'half' | 'full';

export interface PlacementChamp {
  cle: string;
  profil: ProfilLargeur;
  poidsBase: number;
  pourcentage: number;
  ligneIndex: number;
}

type ChampPlace = Pick<DefinitionChamp, 'cle' | 'libelle' | 'type' | 'court' | 'options'>;

export const POIDS_PROFIL: Readonly<Record<ProfilLargeur, number>> = {
  compact: 10,
  modere: 20,
  genereux: 30,
  etendu: 40,
  pleine_largeur: 100,
};

// Word lists are written as one text each, split on blanks.
function mots(liste: string): readonly string[] {
  return liste.split(' ');
}

const MAX_CHAMPS_PAR_LIGNE = 4;
const POIDS_LIGNE = 100;
const POIDS_MAX_ISOLE = 30;
const POIDS_MAX_APRES_REEQUILIBRAGE = 115;
const POURCENTAGE_MIN = 10;
const LONGUEUR_OPTION_GENEREUSE = 24;

const MOTS_TEXTE_LONG = mots(
  'observation observations commentaire commentaires remarque remarques note_long notelong ' +
    'notes_long noteslong description_long descriptionlong protocole programme_detail programmedetail ' +
    'consignes bibliographie',
);

const CLES_PETIT_NOMBRE = new Set(
  mots(
    'age coefficient coef credit credits credit_ects credits_ects credit_valides credits_valides ' +
      'seuil seuil_alerte seuil_mini quantite quantite_stock qte effectif effectif_presents ' +
      'nouveaux_visiteurs taille_foyer duree duree_jours duree_minutes heures heures_prevues ' +
      'temps_compose note note_obtenue note_visee taux pourcent pourcentage rang etage places chambres ' +
      'pax score code_postal cp',
  ),
);
const CLE_COMPTAGE = /^(?:nb|nombre)_[a-z0-9_]+$/;

const MOTS_GRAND_NOMBRE = mots(
  'kilometr compteur annee surface superficie montant prix cout valeur budget solde reste verse ' +
    'attendu salaire loyer taxe',
);

const MOTS_NOM = mots(
  'nom_complet nom_prenom client_nom patient_nom conducteur_nom nom_patient nom_client nom_fidele ' +
    'nom_organisme nom_structure signataire_nom chauffeur beneficiaire employe salarie fidele ' +
    'responsable prescripteur enseignant designation intitule libelle motif sujet theme objet ' +
    'formation matiere medicament article prestation evenement email courriel',
);

const MOTS_LIEU = mots(
  'adresse rue avenue boulevard voie lieu emplacement etablissement universite centre organisme ' +
    'prestataire fournisseur grossiste bailleur compagnie hotel destination consulat departement ' +
    'ministere classe_therapeutique categorie rubrique poste volet bloc service guichet chapitre ' +
    'procedure itineraire trajet bien logement immeuble fonction signataire_fonction mutuelle entite',
);

const MOTS_VALEUR_COURTE = mots(
  'ville commune localite quartier cellule pays zone telephone tel whatsapp date statut etat mode_ ' +
    'sens type_ session serie niveau salle amphi rayon creneau plaque immatriculation lot code ref ' +
    'reference numero num matricule civilite sexe genre pin identifiant kilometr surface superficie',
);

const PREFIXE_CODE = /^(?:code|ref|reference|numero|num|matricule)(?:_|$)/;

// Whole words of a label, accented letters counting as letters.
function motDuLibelle(motif: string): RegExp {
  return new RegExp(`(?<![\\p{L}\\p{N}_])(?:${motif})(?![\\p{L}\\p{N}_])`, 'iu');
}
const LIBELLE_AGE = motDuLibelle('âge|age');
const LIBELLE_NOM_COMPLET = motDuLibelle('nom\\s+complet');
const LIBELLE_ADRESSE = motDuLibelle('adresse');
const LIBELLE_VALEUR_COURTE = motDuLibelle('ville|commune|localit[ée]|t[ée]l[ée]phone');

function contientUn(cle: string, liste: readonly string[]): boolean {
  return liste.some((mot) => cle.includes(mot));
}

function estPetitNombre(cle: string): boolean {
  return CLES_PETIT_NOMBRE.has(cle) || CLE_COMPTAGE.test(cle);
}

/** The width profile of one field: the first rule that holds decides. */
export function profilLargeur(champ: ChampPlace): ProfilLargeur {
  const cle = champ.cle.toLowerCase();
  const libelle = champ.libelle ?? '';
  const type = (champ.type as string | undefined)?.toLowerCase() || 'texte';
  if (type === 'textarea' || contientUn(cle, MOTS_TEXTE_LONG)) return 'pleine_largeur';
  if (estPetitNombre(cle) || LIBELLE_AGE.test(libelle)) return 'compact';
  if ((type === 'entier' || type === 'decimal') && !contientUn(cle, MOTS_GRAND_NOMBRE)) return 'compact';
  if (['date', 'montant', 'calcule', 'statut', 'booleen'].includes(type)) return 'modere';
  if (PREFIXE_CODE.test(cle) || type === 'reference') return 'modere';
  if (type === 'select') {
    const plusLongue = Math.max(0, ...(champ.options ?? []).map((o) => o.length));
    return plusLongue > LONGUEUR_OPTION_GENEREUSE || contientUn(cle, MOTS_LIEU) ? 'genereux' : 'modere';
  }
  if (contientUn(cle, MOTS_NOM) || LIBELLE_NOM_COMPLET.test(libelle)) return 'etendu';
  if (contientUn(cle, MOTS_LIEU) || LIBELLE_ADRESSE.test(libelle)) return 'genereux';
  if (contientUn(cle, MOTS_VALEUR_COURTE) || LIBELLE_VALEUR_COURTE.test(libelle)) return 'modere';
  if (champ.court) return 'modere';
  return 'genereux';
}

/** Whole percentages of one row from its weights; they add up to 100 and none is below 10. */
export function pourcentagesLigne(poids: readonly number[]): number[] {
  const n = poids.length;
  if (n === 0) return [];
  if (n === 1) return [100];
  const somme = poids.reduce((a, b) => a + b, 0);
  if (somme <= 0) {
    const part = Math.floor(100 / n);
    return poids.map((_, i) => (i === 0 ? 100 - part * (n - 1) : part));
  }
  if (somme === 100) return [...poids];

  // The shares are computed as (w ÷ sum) × 100 in that order: the order of operations decides which
  // fractional part is largest, and so which field receives a leftover point.
  const parts = poids.map((w) => (w / somme) * 100);
  const resultat = parts.map((p) => Math.max(POURCENTAGE_MIN, Math.floor(p)));
  let total = resultat.reduce((a, b) => a + b, 0);

  if (total < 100) {
    const ordre = parts
      .map((p, i) => ({ i, fraction: p - Math.floor(p), poids: poids[i] ?? 0 }))
      .sort((a, b) => b.fraction - a.fraction || b.poids - a.poids || a.i - b.i);
    for (let k = 0; total < 100; k += 1) {
      const cible = ordre[k % n]?.i ?? 0;
      resultat[cible] = (resultat[cible] ?? 0) + 1;
      total += 1;
    }
  } else if (total > 100) {
    // Bounded, so a row whose minimums alone pass 100 cannot loop forever.
    const ordre = resultat.map((p, i) => ({ i, p })).sort((a, b) => b.p - a.p || a.i - b.i);
    let pris = 0;
    for (let k = 0; total > 100 && pris < 4 * n && k < 5 * n * n; k += 1) {
      const cible = ordre[k % n]?.i ?? 0;
      if ((resultat[cible] ?? 0) <= POURCENTAGE_MIN) continue;
      resultat[cible] = (resultat[cible] ?? 0) - 1;
      total -= 1;
      pris += 1;
    }
  }
  return resultat;
}

interface ChampPese {
  cle: string;
  profil: ProfilLargeur;
  poids: number;
}

function sommeLigne(ligne: readonly ChampPese[]): number {
  return ligne.reduce((total, c) => total + c.poids, 0);
}

function remplirLignes(champs: readonly ChampPese[]): ChampPese[][] {
  const lignes: ChampPese[][] = [];
  let ouverte: ChampPese[] = [];
  const fermer = () => {
    if (ouverte.length > 0) lignes.push(ouverte);
    ouverte = [];
  };
  for (const champ of champs) {
    if (champ.poids >= POIDS_LIGNE) {
      fermer();
      lignes.push([champ]);
      continue;
    }
    if (sommeLigne(ouverte) + champ.poids > POIDS_LIGNE || ouverte.length >= MAX_CHAMPS_PAR_LIGNE) fermer();
    ouverte.push(champ);
  }
  fermer();
  return lignes;
}

/** A short field left alone on its row joins the previous row, or borrows that row's last field. */
function reequilibrer(lignes: ChampPese[][]): void {
  for (let i = 1; i < lignes.length; i += 1) {
    const ligne = lignes[i];
    const precedente = lignes[i - 1];
    const seul = ligne?.[0];
    if (!ligne || !precedente || !seul || ligne.length !== 1) continue;
    if (seul.poids > POIDS_MAX_ISOLE || (precedente[0]?.poids ?? 0) >= POIDS_LIGNE) continue;
    if (
      precedente.length < MAX_CHAMPS_PAR_LIGNE &&
      sommeLigne(precedente) + seul.poids <= POIDS_MAX_APRES_REEQUILIBRAGE
    ) {
      precedente.push(seul);
      lignes.splice(i, 1);
      i -= 1;
    } else if (precedente.length >= 2) {
      const deplace = precedente.pop();
      if (deplace) ligne.unshift(deplace);
    }
  }
}

/** Row and share of each shown field, keyed by field key. */
export function placerChamps(champs: readonly ChampPlace[]): Record<string, PlacementChamp> {
  const peses = champs.map((champ) => {
    const profil = profilLargeur(champ);
    return { cle: champ.cle, profil, poids: POIDS_PROFIL[profil] };
  });
  const lignes = remplirLignes(peses);
  reequilibrer(lignes);
  const placements: Record<string, PlacementChamp> = {};
  lignes.forEach((ligne, ligneIndex) => {
    const pourcentages = pourcentagesLigne(ligne.map((c) => c.poids));
    ligne.forEach((c, i) => {
      placements[c.cle] = {
        cle: c.cle,
        profil: c.profil,
        poidsBase: c.poids,
        pourcentage: pourcentages[i] ?? 100,
        ligneIndex,
      };
    });
  });
  return placements;
}

/** On phones, two consecutive fields that fit half a row share one; every other field takes the full row. */
export function colonnesMobiles(
  champs: readonly DefinitionChamp[],
  devise = 'FCFA',
): Record<string, ColonneMobile> {
  const colonnes: Record<string, ColonneMobile> = {};
  let enAttente: string | undefined;
  for (const champ of champs) {
    if (presenterChamp(champ, devise).compatibleDemiColonne) {
      if (enAttente === undefined) {
        enAttente = champ.cle;
      } else {
        colonnes[enAttente] = 'half';
        colonnes[champ.cle] = 'half';
        enAttente = undefined;
      }
    } else {
      if (enAttente !== undefined) colonnes[enAttente] = 'full';
      colonnes[champ.cle] = 'full';
      enAttente = undefined;
    }
  }
  if (enAttente !== undefined) colonnes[enAttente] = 'full';
  return colonnes;
}
