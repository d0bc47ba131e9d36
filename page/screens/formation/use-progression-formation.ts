import { useCallback, useEffect, useState } from 'react';
import { dateDuJour, type DefinitionModule } from '../../definition';
import type { StockageFormation } from '../../engine/stockage-formation';
import {
  noterEvaluation,
  progressionsApprenant,
  type ProgressionModule,
  type ResultatEvaluation,
} from '../../formation/progression';

export interface ProgressionFormation {
  readonly progressions: ReadonlyMap<string, ProgressionModule>;
  readonly fiches: Readonly<Record<string, number>>;
  readonly erreur: string;
  evaluer(module: DefinitionModule, reponses: Readonly<Record<string, number>>): Promise<ResultatEvaluation>;
}

const MESSAGE_LECTURE = "Progression de formation illisible : rouvrez l'écran Formation.";

/** The learner's progress and training record counts, read on opening and when the learner changes. */
export function useProgressionFormation(
  apprenant: string,
  stockage: StockageFormation,
): ProgressionFormation {
  const [progressions, setProgressions] = useState<ReadonlyMap<string, ProgressionModule>>(new Map());
  const [fiches, setFiches] = useState<Readonly<Record<string, number>>>({});
  const [erreur, setErreur] = useState('');

  useEffect(() => {
    let actuel = true;
    Promise.all([stockage.lireProgressions(), stockage.compterFiches()]).then(
      ([lignes, comptes]) => {
        if (!actuel) return;
        setProgressions(progressionsApprenant(lignes, apprenant));
        setFiches(comptes);
      },
      () => actuel && setErreur(MESSAGE_LECTURE),
    );
    return () => {
      actuel = false;
    };
  }, [apprenant, stockage]);

  const evaluer = useCallback(
    async (module: DefinitionModule, reponses: Readonly<Record<string, number>>) => {
      const maintenant = new Date();
      const resultat = noterEvaluation({
        module,
        apprenant,
        reponses,
        precedente: progressions.get(module.id),
        aujourdhui: dateDuJour(maintenant),
        maintenantMs: maintenant.getTime(),
      });
      if (!resultat.ok) return resultat;
      await stockage.ecrireProgression(resultat.fiche);
      const lignes = await stockage.lireProgressions();
      setProgressions(progressionsApprenant(lignes, apprenant));
      return resultat;
    },
    [apprenant, progressions, stockage],
  );

  return { progressions, fiches, erreur, evaluer };
}
