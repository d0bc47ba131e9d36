import { describe, expect, it } from 'vitest';
import { MODULES } from '../../definition';
import { droitsRole } from '../../engine/droits';
import type { Ecran } from './ecrans';
import {
  entreesBarreBas,
  entreesBarreLaterale,
  sectionsMenuModules,
  sectionsMenuPlus,
  type ContexteMenus,
  type SectionMenu,
} from './entrees-menu';

const TOUS: ReadonlySet<Ecran> = new Set<Ecran>([
  'accueil',
  'module',
  'parametres',
  'equipe',
  'journal',
  'formation',
  'aide',
  'apropos',
]);

function contexte(role: string, autres: Partial<ContexteMenus> = {}): ContexteMenus {
  return {
    droits: droitsRole(role),
    collaborateur: false,
    disponibles: TOUS,
    modules: MODULES,
    ecran: 'accueil',
    moduleId: 'module1',
    theme: 'clair',
    ...autres,
  };
}

const libelles = (sections: SectionMenu[]) => sections.map((s) => [s.titre, s.entrees.map((e) => e.libelle)]);

describe('menus', () => {
  it('offers the owner every section of the modules menu', () => {
    expect(libelles(sectionsMenuModules(contexte('proprietaire')))).toEqual([
      ['Navigation', ['Tableau de bord']],
      ['Modules métier', MODULES.map((m) => m.nom)],
      [
        'Administration & Outils',
        ['Paramètres', 'Équipe & Wi-Fi', 'Journal SHA-256', 'Formation', 'Aide interactive', 'À propos'],
      ],
      ['Session & Affichage', ['Mode sombre', 'Verrouiller la session']],
    ]);
  });

  it('offers modules 4 and 5 and the tools in the "Plus" menu, with the dark theme switch', () => {
    expect(libelles(sectionsMenuPlus(contexte('proprietaire', { theme: 'sombre' })))).toEqual([
      ['Autres modules', ['Épreuves officielles et convocation', 'Budget révisions, cours et annales']],
      [
        'Administration & Outils',
        ['Tableau de bord', 'Paramètres', 'Équipe & Wi-Fi', 'Audit SHA-256', 'Formation', 'Aide', 'À propos'],
      ],
      ['Affichage & Session', ['Mode clair', 'Verrouiller']],
    ]);
  });

  it.each([
    ['lecteur', [], ['Accueil', 'Formation']],
    ['operateur', [], ['Accueil', 'Formation']],
    ['gestionnaire', ['Journal SHA-256'], ['Accueil', 'Audit', 'Formation']],
  ])('shows a %s only the screens its role allows', (role, admin, laterale) => {
    const ctx = contexte(role, {
      disponibles: new Set<Ecran>(['accueil', 'module', 'parametres', 'equipe', 'journal', 'formation']),
    });
    const administration = sectionsMenuModules(ctx).find((s) => s.titre === 'Administration & Outils');
    expect(administration?.entrees.map((e) => e.libelle)).toEqual([...admin, 'Formation']);
    expect(
      entreesBarreLaterale(ctx)
        .map((e) => e.libelle)
        .filter((l) => !MODULES.some((m) => m.nom === l)),
    ).toEqual(laterale);
  });

  it('leaves out the screens this build does not have, and in collaborator mode the owner-only ones', () => {
    const ctx = contexte('proprietaire', {
      collaborateur: true,
      disponibles: new Set<Ecran>(['accueil', 'module', 'parametres', 'journal']),
    });
    expect(libelles(sectionsMenuPlus(ctx))[1]).toEqual(['Administration & Outils', ['Tableau de bord']]);
    expect(sectionsMenuPlus(ctx).at(-1)?.entrees.at(-1)).toMatchObject({
      libelle: 'Déconnexion Wi-Fi',
      destructif: true,
    });
  });

  it('offers the read-only objective to every role, collaborators included, right after the dashboard', () => {
    for (const [role, collaborateur] of [
      ['lecteur', false],
      ['proprietaire', true],
    ] as const) {
      const ctx = contexte(role, {
        collaborateur,
        ecran: 'objectif',
        disponibles: new Set<Ecran>(['accueil', 'module', 'objectif']),
      });
      expect(libelles(sectionsMenuModules(ctx))[0]).toEqual([
        'Navigation',
        ['Tableau de bord', 'Objectif Bac'],
      ]);
      expect(libelles(sectionsMenuPlus(ctx))[1]).toEqual([
        'Administration & Outils',
        ['Tableau de bord', 'Objectif Bac'],
      ]);
      expect(
        entreesBarreLaterale(ctx)
          .slice(0, 2)
          .map((e) => [e.libelle, e.icone, e.actif]),
      ).toEqual([
        ['Accueil', 'accueil', false],
        ['Objectif Bac', 'diplome', true],
      ]);
    }
  });

  it('marks the current module active and labels the bottom bar with the short names', () => {
    const ctx = contexte('lecteur', { ecran: 'module', moduleId: 'module2' });
    expect(entreesBarreBas(ctx, false).map((e) => [e.libelle, e.actif])).toEqual([
      ['Programme', false],
      ['Révisions', true],
      ['Annales & Notes', false],
      ['Plus', false],
    ]);
    const actifs = sectionsMenuModules(ctx).flatMap((s) =>
      s.entrees.filter((e) => e.actif).map((e) => e.cle),
    );
    expect(actifs).toEqual(['module2']);
  });
});
