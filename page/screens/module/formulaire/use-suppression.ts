import { useState } from 'react';
import { REFUS_SUPPRESSION } from '../../../engine/droits';
import type { ResultatSuppression } from '../../../engine/stockage-fiche';

export interface Suppression {
  readonly ids: readonly string[];
  /** Shown in bold in the confirmation. */
  readonly libelle: string;
}

interface Options {
  peutSupprimer: boolean;
  supprimer(ids: readonly string[]): Promise<ResultatSuppression>;
  /** After the confirmed deletion, whatever its outcome. */
  apresSuppression(resultat: ResultatSuppression): Promise<void>;
  onMessage(message: string): void;
}

/** The deletion confirmation shared by the record sheet, the row menu and the selection. */
export function useSuppression({ peutSupprimer, supprimer, apresSuppression, onMessage }: Options) {
  const [suppression, setSuppression] = useState<Suppression | undefined>();
  const [occupe, setOccupe] = useState(false);

  function demander(ids: readonly string[], libelle?: string) {
    if (!peutSupprimer) return onMessage(REFUS_SUPPRESSION);
    if (ids.length === 0) return;
    setSuppression({ ids, libelle: libelle ?? `${ids.length} élément(s) sélectionné(s)` });
  }

  async function confirmer() {
    const demande = suppression;
    if (!demande || occupe) return;
    if (!peutSupprimer) {
      setSuppression(undefined);
      return onMessage(REFUS_SUPPRESSION);
    }
    setOccupe(true);
    const resultat = await supprimer(demande.ids);
    setOccupe(false);
    setSuppression(undefined);
    await apresSuppression(resultat);
  }

  return { suppression, occupe, demander, confirmer, annuler: () => setSuppression(undefined) };
}
