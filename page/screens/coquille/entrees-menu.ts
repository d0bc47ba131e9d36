// What the two menus, the side bar and the bottom bar offer, as data: screens the account may not see, and
// screens this build does not have, get no entry.
import type { DefinitionModule } from '../../definition';
import { ecranAffichable, type AccesEcrans, type Ecran } from './ecrans';
import type { Theme } from './theme';

export type ActionEntree =
  | { readonly genre: 'module'; readonly id: string }
  | { readonly genre: 'ecran'; readonly ecran: Ecran }
  | { readonly genre: 'theme' }
  | { readonly genre: 'verrouiller' }
  | { readonly genre: 'plus' };

export interface Entree {
  readonly cle: string;
  readonly libelle: string;
  /** Shorter label where room is scarce (tablet side bar); the full label is then the tooltip. */
  readonly libelleCourt?: string;
  readonly icone: string;
  readonly action: ActionEntree;
  readonly actif: boolean;
  readonly destructif?: boolean;
}

export interface SectionMenu {
  readonly titre: string;
  readonly entrees: readonly Entree[];
}

export interface ContexteMenus extends AccesEcrans {
  readonly modules: readonly DefinitionModule[];
  readonly ecran: Ecran;
  readonly moduleId: string;
  readonly theme: Theme;
}

function entreeModule(ctx: ContexteMenus, module: DefinitionModule): Entree {
  return {
    cle: module.id,
    libelle: module.nom,
    libelleCourt: module.nomCourt || module.nom,
    icone: module.icone,
    action: { genre: 'module', id: module.id },
    actif: ctx.ecran === 'module' && ctx.moduleId === module.id,
  };
}

function entreesEcrans(
  ctx: ContexteMenus,
  libelles: readonly (readonly [Ecran, string, string])[],
): Entree[] {
  return libelles
    .filter(([ecran]) => ecranAffichable(ecran, ctx))
    .map(([ecran, libelle, icone]) => ({
      cle: ecran,
      libelle,
      icone,
      action: { genre: 'ecran', ecran },
      actif: ctx.ecran === ecran,
    }));
}

function entreeTheme(ctx: ContexteMenus): Entree {
  const sombre = ctx.theme === 'sombre';
  return {
    cle: 'theme',
    libelle: sombre ? 'Mode clair' : 'Mode sombre',
    icone: sombre ? 'mode-clair' : 'mode-sombre',
    action: { genre: 'theme' },
    actif: false,
  };
}

function entreeVerrouiller(ctx: ContexteMenus, libelle: string): Entree {
  return {
    cle: 'verrouiller',
    libelle: ctx.collaborateur ? 'Déconnexion Wi-Fi' : libelle,
    icone: 'cadenas',
    action: { genre: 'verrouiller' },
    actif: false,
    destructif: true,
  };
}

const ACCUEIL: readonly [Ecran, string, string] = ['accueil', 'Tableau de bord', 'accueil'];
const OBJECTIF: readonly [Ecran, string, string] = ['objectif', 'Objectif Bac', 'diplome'];
const SEMAINE: readonly [Ecran, string, string] = ['semaine', 'Ma semaine', 'horloge'];

export function sectionsMenuModules(ctx: ContexteMenus): SectionMenu[] {
  const sections: SectionMenu[] = [
    { titre: 'Navigation', entrees: entreesEcrans(ctx, [ACCUEIL, OBJECTIF, SEMAINE]) },
    { titre: 'Modules métier', entrees: ctx.modules.map((m) => entreeModule(ctx, m)) },
    {
      titre: 'Administration & Outils',
      entrees: entreesEcrans(ctx, [
        ['parametres', 'Paramètres', 'parametres'],
        ['equipe', 'Équipe & Wi-Fi', 'equipe'],
        ['journal', 'Journal SHA-256', 'journal'],
        ['formation', 'Formation', 'formation'],
        ['aide', 'Aide interactive', 'aide'],
        ['apropos', 'À propos', 'info'],
      ]),
    },
    {
      titre: 'Session & Affichage',
      entrees: [entreeTheme(ctx), entreeVerrouiller(ctx, 'Verrouiller la session')],
    },
  ];
  return sections.filter((s) => s.entrees.length > 0);
}

export function sectionsMenuPlus(ctx: ContexteMenus): SectionMenu[] {
  const sections: SectionMenu[] = [
    { titre: 'Autres modules', entrees: ctx.modules.slice(3).map((m) => entreeModule(ctx, m)) },
    {
      titre: 'Administration & Outils',
      entrees: entreesEcrans(ctx, [
        ACCUEIL,
        OBJECTIF,
        SEMAINE,
        ['parametres', 'Paramètres', 'parametres'],
        ['equipe', 'Équipe & Wi-Fi', 'equipe'],
        ['journal', 'Audit SHA-256', 'journal'],
        ['formation', 'Formation', 'formation'],
        ['aide', 'Aide', 'aide'],
        ['apropos', 'À propos', 'info'],
      ]),
    },
    { titre: 'Affichage & Session', entrees: [entreeTheme(ctx), entreeVerrouiller(ctx, 'Verrouiller')] },
  ];
  return sections.filter((s) => s.entrees.length > 0);
}

export function entreesBarreLaterale(ctx: ContexteMenus): Entree[] {
  return [
    ...entreesEcrans(ctx, [['accueil', 'Accueil', 'accueil'], OBJECTIF, SEMAINE]),
    ...ctx.modules.map((m) => entreeModule(ctx, m)),
    ...entreesEcrans(ctx, [
      ['equipe', 'Équipe', 'equipe'],
      ['journal', 'Audit', 'journal'],
      ['formation', 'Formation', 'formation'],
      ['aide', 'Aide', 'aide'],
      ['apropos', 'À propos', 'info'],
    ]),
  ];
}

/** The first three modules under their short names, then "Plus", active while its menu is open. */
export function entreesBarreBas(ctx: ContexteMenus, menuPlusOuvert: boolean): Entree[] {
  return [
    ...ctx.modules.slice(0, 3).map((m) => ({ ...entreeModule(ctx, m), libelle: m.nomCourt || m.nom })),
    { cle: 'plus', libelle: 'Plus', icone: 'bouton-plus', action: { genre: 'plus' }, actif: menuPlusOuvert },
  ];
}
