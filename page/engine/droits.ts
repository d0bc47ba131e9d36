// Rights derived from the acting account's role. Every screen asks these before acting; an unknown or missing
// role is the reader, so a damaged account can never gain rights.

export interface DroitsRole {
  /** The role as stored ("proprietaire", "gestionnaire", "operateur"); any other value reads as "lecteur". */
  readonly role: string;
  readonly libelle: string;
  readonly peutEcrire: boolean;
  readonly peutSupprimer: boolean;
  readonly peutGererEquipe: boolean;
  readonly peutGererParametres: boolean;
  readonly peutVoirAudit: boolean;
}

const PROPRIETAIRE: DroitsRole = {
  role: 'proprietaire',
  libelle: 'Propriétaire',
  peutEcrire: true,
  peutSupprimer: true,
  peutGererEquipe: true,
  peutGererParametres: true,
  peutVoirAudit: true,
};

const GESTIONNAIRE: DroitsRole = {
  role: 'gestionnaire',
  libelle: 'Gestionnaire',
  peutEcrire: true,
  peutSupprimer: true,
  peutGererEquipe: false,
  peutGererParametres: false,
  peutVoirAudit: true,
};

const OPERATEUR: DroitsRole = {
  role: 'operateur',
  libelle: 'Opérateur',
  peutEcrire: true,
  peutSupprimer: false,
  peutGererEquipe: false,
  peutGererParametres: false,
  peutVoirAudit: false,
};

export const DROITS_LECTEUR: DroitsRole = {
  role: 'lecteur',
  libelle: 'Lecteur',
  peutEcrire: false,
  peutSupprimer: false,
  peutGererEquipe: false,
  peutGererParametres: false,
  peutVoirAudit: false,
};

const PAR_ROLE: Readonly<Record<string, DroitsRole>> = {
  proprietaire: PROPRIETAIRE,
  gestionnaire: GESTIONNAIRE,
  operateur: OPERATEUR,
};

/** Rights of a role; the comparison is exact, so "Proprietaire" or " proprietaire" is a reader. */
export function droitsRole(role: unknown): DroitsRole {
  return typeof role === 'string' && Object.hasOwn(PAR_ROLE, role)
    ? (PAR_ROLE[role] ?? DROITS_LECTEUR)
    : DROITS_LECTEUR;
}

// Refusal messages, shown verbatim in the module's information bar or in the dialog concerned.
export const REFUS_CREATION = "Rôle Lecteur : la création d'enregistrements n'est pas autorisée.";
export const REFUS_MODIFICATION = "Rôle Lecteur : la modification n'est pas autorisée.";
export const REFUS_ENREGISTREMENT = 'Rôle Lecteur : enregistrement refusé (lecture seule).';
export const REFUS_CREATION_RAPIDE = 'Rôle Lecteur : création refusée.';
export const REFUS_SUPPRESSION = "Votre rôle ne permet pas la suppression d'enregistrements.";
