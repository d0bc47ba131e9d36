// State of the alignment mode of one module list: the stored settings, the mode, the target and the scope.
import { useCallback, useMemo, useState } from 'react';
import type { DefinitionChamp } from '../../../definition';
import {
  alignementCellule,
  avecDensite,
  cleCellule,
  fusionnerReglage,
  ID_ENTETE,
  nombreReglages,
  REGLAGES_PAR_DEFAUT,
  type AlignementEffectif,
  type Densite,
  type ReglageCellule,
  type ReglagesAlignement,
} from '../../../engine/alignement-table';
import type { Enregistrement } from '../../../engine/types';
import { libelleChamp, type CibleAlignement, type Portee } from './cellules';
import { enregistrerReglagesAlignement, lireReglagesAlignement } from './stockage-alignement';

export interface Alignement {
  readonly reglages: ReglagesAlignement;
  readonly nombre: number;
  readonly mode: boolean;
  readonly cible: CibleAlignement | null;
  readonly libelleCible: string | undefined;
  readonly effectif: AlignementEffectif | undefined;
  readonly portee: Portee;
  readonly basculerMode: () => void;
  readonly cibler: (cible: CibleAlignement, activerMode: boolean) => void;
  readonly choisirPortee: (portee: Portee) => void;
  readonly choisir: (choix: ReglageCellule) => void;
  readonly choisirDensite: (densite: Densite) => void;
  readonly reinitialiser: () => void;
}

export function useAlignement(
  moduleId: string,
  colonnes: readonly DefinitionChamp[],
  lignes: readonly Enregistrement[],
): Alignement {
  const [reglages, setReglages] = useState(() => lireReglagesAlignement(moduleId));
  const [mode, setMode] = useState(false);
  const [cible, setCible] = useState<CibleAlignement | null>(null);
  const [portee, setPortee] = useState<Portee>('cellule');

  const champCible = cible ? colonnes.find((c) => c.cle === cible.cle) : undefined;
  const ligneCible = useMemo(
    () => (cible?.genre === 'cellule' ? lignes.findIndex((l) => l.id === cible.id) : -1),
    [cible, lignes],
  );
  // A target whose row is no longer displayed counts as no target.
  let libelleCible: string | undefined;
  if (cible && champCible) {
    if (cible.genre === 'entete') libelleCible = `En-tête · ${libelleChamp(champCible)}`;
    else if (ligneCible >= 0) libelleCible = `Ligne ${ligneCible + 1} · ${libelleChamp(champCible)}`;
  }
  const idCible = cible?.genre === 'cellule' ? cible.id : ID_ENTETE;
  const effectif =
    libelleCible !== undefined && champCible
      ? alignementCellule(reglages, idCible, champCible.cle, champCible.type)
      : undefined;

  const appliquer = (suite: ReglagesAlignement) => {
    setReglages(suite);
    enregistrerReglagesAlignement(moduleId, suite);
  };

  const cibler = useCallback((nouvelle: CibleAlignement, activerMode: boolean) => {
    setCible(nouvelle);
    setPortee(nouvelle.genre === 'entete' ? 'colonne' : 'cellule');
    if (activerMode) setMode(true);
  }, []);

  return {
    reglages,
    nombre: nombreReglages(reglages),
    mode,
    cible: libelleCible === undefined ? null : cible,
    libelleCible,
    effectif,
    portee,
    basculerMode: () => {
      if (mode) {
        setMode(false);
        return;
      }
      setMode(true);
      const premiere = lignes[0];
      const colonne = colonnes[0];
      if (libelleCible === undefined && premiere && colonne) {
        cibler({ genre: 'cellule', id: premiere.id, cle: colonne.cle }, false);
      }
    },
    cibler,
    choisirPortee: setPortee,
    choisir: (choix) => {
      if (!cible || libelleCible === undefined) return;
      appliquer(
        portee === 'colonne'
          ? fusionnerReglage(reglages, 'colonnes', cible.cle, choix)
          : fusionnerReglage(reglages, 'cellules', cleCellule(idCible, cible.cle), choix),
      );
    },
    choisirDensite: (densite) => appliquer(avecDensite(reglages, densite)),
    reinitialiser: () => appliquer(REGLAGES_PAR_DEFAUT),
  };
}
