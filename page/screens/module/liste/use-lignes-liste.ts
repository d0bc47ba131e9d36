// The rows a module list displays: its records sorted, filtered and searched, with the view state behind them.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { DefinitionModule } from '../../../definition';
import { calculerIndicateurs, type ValeurIndicateur } from '../../../engine/indicateurs';
import { lignesIndicateurs } from '../../../engine/liste-indicateurs';
import { filtrerEnregistrements, IndexRecherche } from '../../../engine/liste-recherche';
import { genreTri, preparerRangs, triApresClic, trierEnregistrements } from '../../../engine/liste-tri';
import type { Enregistrement } from '../../../engine/types';
import { enregistrerEtatVue, etatVueModule, type EtatVueModule } from './etat-vue';

/** Longest run of indexing between two chances for the page to answer input. */
const DUREE_TRANCHE_MS = 8;

/**
 * Runs `avancer` one slice per task, each slice as long as `continuer` allows, until it answers that the work
 * is done. Returns the cancellation, for an effect's clean-up.
 */
function parTranches(avancer: (continuer: () => boolean) => boolean): () => void {
  let tache = 0;
  const tranche = () => {
    const fin = performance.now() + DUREE_TRANCHE_MS;
    if (!avancer(() => performance.now() < fin)) tache = window.setTimeout(tranche, 0);
  };
  tache = window.setTimeout(tranche, 0);
  return () => window.clearTimeout(tache);
}

/**
 * The search index of the loaded list. It is prepared in short slices right after the list is shown, so a
 * large module can be entered and typed into at once; a search typed earlier indexes what is left.
 */
function useIndexRecherche(enregistrements: readonly Enregistrement[]): IndexRecherche {
  const index = useMemo(() => new IndexRecherche(enregistrements), [enregistrements]);
  useEffect(() => parTranches((continuer) => index.preparerTranche(continuer)), [index]);
  return index;
}

/**
 * The text columns of the list are ranked ahead of a click on their headers, in slices like the search index,
 * so that a click only has to order the rows, as a click on a number column does. Text ranks are the costly
 * ones (the French collation: tens of milliseconds at 50,000 rows, done here a fraction of a millisecond at a
 * time); numbers and dates are ranked at the click.
 */
function useRangsPrepares(config: DefinitionModule, enregistrements: readonly Enregistrement[]): void {
  useEffect(() => {
    const colonnes = config.colonnes.filter((cle) => genreTri(config, cle) === 'texte');
    let suivante = 0;
    let etapes: Generator<void, unknown> | null = null;
    return parTranches((continuer) => {
      do {
        if (etapes === null) {
          if (suivante >= colonnes.length) return true;
          etapes = preparerRangs(config, enregistrements, colonnes[suivante] as string);
          suivante += 1;
        }
        if (etapes.next().done === true) etapes = null;
      } while (continuer());
      return false;
    });
  }, [config, enregistrements]);
}

export interface LignesListe {
  readonly vue: EtatVueModule;
  readonly lignes: readonly Enregistrement[];
  readonly indicateurs: readonly ValeurIndicateur[];
  readonly changerVue: (changement: Partial<EtatVueModule>) => void;
  readonly trier: (cle: string) => void;
}

export function useLignesListe(
  config: DefinitionModule,
  enregistrements: readonly Enregistrement[],
): LignesListe {
  const [vue, setVue] = useState(() => etatVueModule(config));
  const cleStatut = config.champs.find((c) => c.type === 'statut')?.cle;
  const index = useIndexRecherche(enregistrements);
  useRangsPrepares(config, enregistrements);
  // The rows kept by the filters, in stored order: the indicators depend on them only, not on the sort. When
  // every row is kept, the records themselves stand for them, so a search that hides nothing (often the
  // first letter typed) leaves the indicators and the displayed rows as they were.
  const gardes = useMemo(() => {
    const criteres = { cleStatut, filtreStatut: vue.filtreStatut, recherche: vue.recherche };
    const filtres = filtrerEnregistrements(enregistrements, criteres, index);
    return filtres.length === enregistrements.length ? enregistrements : filtres;
  }, [enregistrements, cleStatut, vue.filtreStatut, vue.recherche, index]);
  // Sorted once per sort change; a keystroke only filters, which keeps the sorted order.
  const tries = useMemo(
    () => trierEnregistrements(config, enregistrements, { triColonne: vue.triColonne, triSens: vue.triSens }),
    [config, enregistrements, vue.triColonne, vue.triSens],
  );
  const lignes = useMemo(() => {
    if (gardes === enregistrements) return tries;
    const garde = new Set(gardes);
    return tries.filter((e) => garde.has(e));
  }, [tries, gardes, enregistrements]);
  const indicateurs = useMemo(() => calculerIndicateurs(config, lignesIndicateurs(gardes)), [config, gardes]);

  const changerVue = useCallback(
    (changement: Partial<EtatVueModule>) => {
      setVue((actuelle) => ({ ...actuelle, ...changement }));
      enregistrerEtatVue(config, changement);
    },
    [config],
  );
  const trier = useCallback(
    (cle: string) =>
      setVue((actuelle) => {
        const tri = triApresClic(actuelle, cle);
        enregistrerEtatVue(config, tri);
        return { ...actuelle, ...tri };
      }),
    [config],
  );
  return { vue, lignes, indicateurs, changerVue, trier };
}
