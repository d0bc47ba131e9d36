import { describe, expect, it } from 'vitest';
import { droitsRole } from './droits';

describe('droitsRole', () => {
  it.each([
    ['proprietaire', 'Propriétaire', true, true, true, true, true],
    ['gestionnaire', 'Gestionnaire', true, true, false, false, true],
    ['operateur', 'Opérateur', true, false, false, false, false],
    ['lecteur', 'Lecteur', false, false, false, false, false],
    ['Proprietaire', 'Lecteur', false, false, false, false, false],
    ['', 'Lecteur', false, false, false, false, false],
    [undefined, 'Lecteur', false, false, false, false, false],
    [42, 'Lecteur', false, false, false, false, false],
    ['constructor', 'Lecteur', false, false, false, false, false],
    ['toString', 'Lecteur', false, false, false, false, false],
  ])('%s → %s', (role, libelle, ecrire, supprimer, equipe, parametres, audit) => {
    expect(droitsRole(role)).toMatchObject({
      libelle,
      peutEcrire: ecrire,
      peutSupprimer: supprimer,
      peutGererEquipe: equipe,
      peutGererParametres: parametres,
      peutVoirAudit: audit,
    });
  });
});
