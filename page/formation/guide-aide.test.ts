import { describe, expect, it } from 'vitest';
import { MODULES, type DefinitionModule } from '../definition';
import { champsAGuider, documentAssocie, ongletsAide } from './guide-aide';

const programme = MODULES[0]!;

describe('help guide', () => {
  it('has the start tab, then one tab per module labelled by its short name', () => {
    expect(ongletsAide(MODULES).map((o) => o.libelle)).toEqual([
      'Prise en main',
      'Programme',
      'Révisions',
      'Annales & Notes',
      'Convocations',
      'Budget Bac',
    ]);
    expect(ongletsAide([{ ...programme, nomCourt: '' }])[1]!.libelle).toBe(programme.nom);
  });

  it.each<[string, DefinitionModule, readonly string[]]>([
    [
      'required fields in definition order',
      programme,
      [
        'Code matière',
        'Matière Terminale',
        'Série Bac',
        'Coefficient',
        'Chapitre prioritaire',
        'Date objectif fin',
        'Total chapitres',
        'Coût annales / livres',
        'Déjà acheté',
        'Niveau maîtrise',
      ],
    ],
    [
      'the first four fields when none is required',
      { ...programme, champs: programme.champs.map((c) => ({ ...c, obligatoire: false })) },
      ['Code matière', 'Matière Terminale', 'Série Bac', 'Coefficient'],
    ],
  ])('step 2 lists %s', (_cas, module, attendu) => {
    expect(champsAGuider(module)).toEqual(attendu);
  });

  it.each([
    [programme, 'Feuille de route du programme de Terminale par coefficient A4'],
    [{ ...programme, documents: [] }, 'Document A4'],
  ])('names the associated document', (module, attendu) => {
    expect(documentAssocie(module)).toBe(attendu);
  });
});
