// Rules of the collaborator creation form and of the role labels.

export type RoleCollaborateur = 'gestionnaire' | 'operateur' | 'lecteur';

export const CHOIX_ROLES: readonly (readonly [RoleCollaborateur, string])[] = [
  ['gestionnaire', 'Gestionnaire (écriture + suppression + audit)'],
  ['operateur', 'Opérateur (saisie, sans suppression)'],
  ['lecteur', 'Lecteur (consultation seule)'],
];

export function libelleRole(role: unknown): string {
  if (role === 'proprietaire') return 'Propriétaire';
  if (role === 'gestionnaire') return 'Gestionnaire';
  if (role === 'operateur') return 'Opérateur';
  return 'Lecteur';
}

export interface FormulaireCollaborateur {
  nom: string;
  identifiant: string;
  motDePasse: string;
  pin: string;
  role: RoleCollaborateur;
  telephone: string;
}

export const MESSAGE_CREATION_INCOMPLETE =
  "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";
export const MESSAGE_IDENTIFIANT_EXISTANT = 'Cet identifiant existe déjà sur cet appareil.';

/** Keeps the digits typed, at most six. */
export function chiffresPin(saisie: string): string {
  return saisie.replace(/\D/g, '').slice(0, 6);
}

/** The identifier to store, or the refusal; existing identifiers are compared lower-cased. */
export function controlerCreation(
  f: FormulaireCollaborateur,
  identifiantsExistants: readonly string[],
): { ok: true; identifiant: string } | { ok: false; message: string } {
  if (!f.nom.trim() || !f.identifiant.trim() || f.motDePasse.length < 6 || !/^\d{6}$/.test(f.pin)) {
    return { ok: false, message: MESSAGE_CREATION_INCOMPLETE };
  }
  const identifiant = f.identifiant.trim().toLowerCase();
  if (identifiantsExistants.some((i) => i.toLowerCase() === identifiant)) {
    return { ok: false, message: MESSAGE_IDENTIFIANT_EXISTANT };
  }
  return { ok: true, identifiant };
}

/**
 * The form once a creation succeeded: each typed field still holding what was submitted is emptied for the next
 * collaborator, while a field the owner changed during the creation keeps what was typed. Role and phone stay.
 */
export function formulaireApresCreation(
  soumis: FormulaireCollaborateur,
  actuel: FormulaireCollaborateur,
): FormulaireCollaborateur {
  const vider = (champ: 'nom' | 'identifiant' | 'motDePasse' | 'pin') =>
    actuel[champ] === soumis[champ] ? '' : actuel[champ];
  return {
    ...actuel,
    nom: vider('nom'),
    identifiant: vider('identifiant'),
    motDePasse: vider('motDePasse'),
    pin: vider('pin'),
  };
}
