import { describe, expect, it } from 'vitest';
import { MODULES, type DefinitionModule } from '../definition';
import { questionsModule } from './questions';

const programme = MODULES[0]!;
const sansObligatoire: DefinitionModule = {
  ...programme,
  champs: programme.champs.map((c) => ({ ...c, obligatoire: false })),
};
const sansChamp: DefinitionModule = { ...programme, champs: [], documents: [] };

function bonneReponse(module: DefinitionModule, id: string): string {
  const q = questionsModule(module).find((x) => x.id === id)!;
  return q.options[q.bonne];
}

describe('evaluation questions', () => {
  it.each(MODULES.map((m) => [m.id, m] as const))(
    '%s has five questions built from its definition',
    (_id, m) => {
      const questions = questionsModule(m);
      expect(questions.map((q) => q.id)).toEqual(['q1', 'q2', 'q3', 'q4', 'q5']);
      expect(questions[0]!.enonce).toBe(`Quel objet métier principal gère le module « ${m.nom} » ?`);
      expect(bonneReponse(m, 'q1')).toBe(m.objetCentral);
      expect(bonneReponse(m, 'q2')).toBe(m.champs.find((c) => c.obligatoire)!.libelle);
      expect(bonneReponse(m, 'q3')).toBe(m.documents[0]!.nom);
      expect(questions.map((q) => q.bonne)).toEqual([0, 1, 1, 0, 1]);
    },
  );

  it.each([
    ['a required field', programme, 'q2', 'Code matière'],
    ['no required field: the first field', sansObligatoire, 'q2', programme.champs[0]!.libelle],
    ['no field at all', sansChamp, 'q2', 'Référence'],
    ['a document', programme, 'q3', 'Feuille de route du programme de Terminale par coefficient A4'],
    ['no document', sansChamp, 'q3', 'Document Matières, programme et chapitres A4'],
  ])('with %s, %s is answered by "%s"', (_cas, module, id, attendu) => {
    expect(bonneReponse(module, id)).toBe(attendu);
  });
});
