// The short name of a record, used in suggestions, menus, messages and as the value of a reference field.
import type { ValeursEnregistrement } from '../definition';

// Keys that name a record in this application's vocabulary, most telling first.
const CLES_PRIORITAIRES = [
  'numero_evenement',
  'numero_contrat',
  'immatriculation',
  'nom_complet',
  'designation',
  'libelle',
  'numero_dossier',
  'code_client',
  'code_produit',
  'reference_article',
  'numero',
];

const DEBUT_IDENTIFIANT = /^(?:numero|reference|code)/;

function texteNonVide(valeur: unknown): string | undefined {
  if (valeur === undefined || valeur === null) return undefined;
  const texte = String(valeur).trim();
  return texte === '' ? undefined : texte;
}

export function libelleEnregistrement(enregistrement: ValeursEnregistrement): string {
  for (const cle of CLES_PRIORITAIRES) {
    const texte = texteNonVide(enregistrement[cle]);
    if (texte !== undefined) return texte;
  }
  for (const [cle, valeur] of Object.entries(enregistrement)) {
    if (!DEBUT_IDENTIFIANT.test(cle)) continue;
    const texte = texteNonVide(valeur);
    if (texte !== undefined) return texte;
  }
  return String(enregistrement['id'] ?? '');
}
