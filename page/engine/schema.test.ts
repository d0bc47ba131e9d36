import { describe, expect, it } from 'vitest';
import { APPLICATION, MODULES, type DefinitionModule } from '../definition';
import { colonnesIndexModule, nomBase, schemaBase } from './schema';

describe('database schema', () => {
  it('names the database after the package identifier', () => {
    expect(nomBase(APPLICATION.identifiantPaquet)).toBe('dorven_com_dorven_preparation_bac');
    expect(nomBase('a.b-c é')).toBe('dorven_a_b_c__');
  });

  it('declares the fixed tables and one table per module with the envelope and first four columns', () => {
    expect(schemaBase(MODULES)).toEqual({
      comptes: 'id, identifiant, role, actif',
      parametres: 'cle',
      journal: 'id, horodatage, action, cible',
      meta: 'cle',
      formation: 'id, apprenant_id, module_id, etat',
      matieres_programme:
        'id, cree_le, est_exemple, est_formation, code_matiere, matiere_serie, coefficient, chapitre_cle',
      planning_revisions:
        'id, cree_le, est_exemple, est_formation, code_seance, date_seance, code_matiere, type_revision',
      annales_bacs_blancs:
        'id, cree_le, est_exemple, est_formation, code_epreuve, date_composition, code_matiere, type_epreuve',
      epreuves_dossier_bac:
        'id, cree_le, est_exemple, est_formation, code_convocation, date_epreuve, nature_obligation, intitule_obligation',
      budget_bac:
        'id, cree_le, est_exemple, est_formation, reference_mvt, date_mvt, type_mouvement, poste_bac',
    });
  });

  it('drops empty and repeated columns from a module index list', () => {
    const module = { ...MODULES[0], colonnes: ['cree_le', '', 'code', 'code', 'apres'] } as DefinitionModule;
    expect(colonnesIndexModule(module)).toEqual(['id', 'cree_le', 'est_exemple', 'est_formation', 'code']);
  });
});
