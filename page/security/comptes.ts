import { texte } from '../platform/lecture-externe';
// Accounts as the security screens see them. Rows come from storage (or from a restored or synchronised
// copy), so they are normalised once here and never trusted further in.

export type Role = 'proprietaire' | 'gestionnaire' | 'operateur' | 'lecteur';

const ROLES: readonly Role[] = ['proprietaire', 'gestionnaire', 'operateur', 'lecteur'];

export interface Compte {
  id: string;
  identifiant: string;
  nom_affiche: string;
  nom_complet: string;
  role: Role;
  sel_hex: string;
  pin_hash_hex: string;
  mot_de_passe_hash_hex?: string;
  actif: boolean;
  premier_acces?: boolean;
  telephone_whatsapp?: string;
  cree_le: string;
}

/** A stored row as an account; rows without an id or an identifier are not accounts and are dropped. */
export function normaliserCompte(brut: unknown): Compte | null {
  if (typeof brut !== 'object' || brut === null) return null;
  const ligne = brut as Record<string, unknown>;
  const id = texte(ligne.id);
  const identifiant = texte(ligne.identifiant);
  if (!id || !identifiant) return null;
  const role = ROLES.find((r) => r === ligne.role) ?? 'lecteur';
  const compte: Compte = {
    id,
    identifiant,
    nom_affiche: texte(ligne.nom_affiche) || identifiant,
    nom_complet: texte(ligne.nom_complet) || identifiant,
    role,
    sel_hex: texte(ligne.sel_hex),
    pin_hash_hex: texte(ligne.pin_hash_hex),
    actif: ligne.actif === true,
    cree_le: texte(ligne.cree_le),
  };
  if (typeof ligne.mot_de_passe_hash_hex === 'string') {
    compte.mot_de_passe_hash_hex = ligne.mot_de_passe_hash_hex;
  }
  if (typeof ligne.premier_acces === 'boolean') compte.premier_acces = ligne.premier_acces;
  if (typeof ligne.telephone_whatsapp === 'string') compte.telephone_whatsapp = ligne.telephone_whatsapp;
  return compte;
}

export function normaliserComptes(lignes: readonly unknown[]): Compte[] {
  return lignes.map(normaliserCompte).filter((c): c is Compte => c !== null);
}

/** Identifiers are compared case-insensitively everywhere. */
export function trouverCompte(comptes: readonly Compte[], identifiant: string): Compte | undefined {
  const cherche = identifiant.trim().toLowerCase();
  return comptes.find((c) => c.identifiant.trim().toLowerCase() === cherche);
}

export function comptesActifs(comptes: readonly Compte[]): Compte[] {
  return comptes.filter((c) => c.actif);
}
