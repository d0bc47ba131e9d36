// The shell's screens and the settings it reads for each: title, bars, and who may see it.
import type { DroitsRole } from '../../engine/droits';

export type Ecran =
  | 'accueil'
  | 'module'
  | 'objectif'
  | 'semaine'
  | 'parametres'
  | 'equipe'
  | 'journal'
  | 'formation'
  | 'aide'
  | 'apropos';

export interface ReglageEcran {
  readonly titreDefaut: string;
  readonly barreContextuelle: boolean;
  readonly barreBas: boolean;
  readonly boutonAccueil: boolean;
  /** The right the screen needs; such screens never exist in collaborator mode. */
  readonly droit?: 'peutGererParametres' | 'peutGererEquipe' | 'peutVoirAudit';
}

export const ECRANS: Readonly<Record<Ecran, ReglageEcran>> = {
  accueil: { titreDefaut: 'Tableau de bord', barreContextuelle: false, barreBas: true, boutonAccueil: false },
  module: { titreDefaut: 'Module métier', barreContextuelle: false, barreBas: true, boutonAccueil: true },
  objectif: { titreDefaut: 'Objectif Bac', barreContextuelle: true, barreBas: false, boutonAccueil: true },
  semaine: { titreDefaut: 'Ma semaine', barreContextuelle: true, barreBas: false, boutonAccueil: true },
  parametres: {
    titreDefaut: 'Paramètres',
    barreContextuelle: true,
    barreBas: false,
    boutonAccueil: true,
    droit: 'peutGererParametres',
  },
  equipe: {
    titreDefaut: 'Équipe & Wi-Fi local',
    barreContextuelle: true,
    barreBas: false,
    boutonAccueil: true,
    droit: 'peutGererEquipe',
  },
  journal: {
    titreDefaut: "Journal d'audit SHA-256",
    barreContextuelle: true,
    barreBas: false,
    boutonAccueil: true,
    droit: 'peutVoirAudit',
  },
  formation: {
    titreDefaut: 'Formation hors ligne',
    barreContextuelle: true,
    barreBas: false,
    boutonAccueil: true,
  },
  aide: { titreDefaut: 'Aide interactive', barreContextuelle: true, barreBas: false, boutonAccueil: true },
  apropos: { titreDefaut: 'À propos', barreContextuelle: true, barreBas: false, boutonAccueil: true },
};

export interface AccesEcrans {
  readonly droits: DroitsRole;
  readonly collaborateur: boolean;
  /** Screens whose content is part of this build; the others get no entry anywhere. */
  readonly disponibles: ReadonlySet<Ecran>;
}

/** Whether the account may see the screen here, and the screen exists at all. */
export function ecranAffichable(ecran: Ecran, acces: AccesEcrans): boolean {
  if (!acces.disponibles.has(ecran)) return false;
  const droit = ECRANS[ecran].droit;
  if (!droit) return true;
  return acces.droits[droit] && !acces.collaborateur;
}
