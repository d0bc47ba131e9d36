import type { DefinitionApplication } from './types';

export const APPLICATION: DefinitionApplication = {
  nom: 'DORVEN Préparation Bac Pro',
  finalite:
    'DORVEN Préparation Bac Pro : Préparation individuelle complète et 100 % hors ligne au Baccalauréat unique pour élève de Terminale — suivi du programme et chapitres par coefficient, planning de révisions et fiches, annales chronométrées et bacs blancs avec notes visées, épreuves officielles et convocations, budget annales et cours de répétition.',
  identifiantPaquet: 'com.dorven.preparation_bac',
  version: '1.0.1',
  prefixeCourt: 'BAC',
};
