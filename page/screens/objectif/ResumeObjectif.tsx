// The dashboard's part of the objective: the countdown to the next exam and the way into "Objectif Bac".
import { useMemo } from 'react';
import { afficherNote } from '../../objectif/arrondi';
import { bilanObjectif } from '../../objectif/moyennes';
import { Icone } from '../commun/Icone';
import { compteARebours } from './compte-a-rebours-texte';
import { useTablesObjectif, type TablesRecues } from './use-tables-objectif';

interface Props {
  /** Changes whenever the records may have changed (the shell's record counts). */
  readonly actualisation: unknown;
  readonly tablesExternes?: TablesRecues;
  onOuvrir(): void;
}

export function ResumeObjectif({ actualisation, tablesExternes, onOuvrir }: Props) {
  const { tables } = useTablesObjectif(tablesExternes, actualisation);
  const bilan = useMemo(() => (tables ? bilanObjectif(tables) : null), [tables]);
  const rebours = useMemo(() => (tables ? compteARebours(tables, new Date()) : ''), [tables]);
  const moyenne =
    bilan?.moyenne === undefined
      ? 'Moyenne prévue : pas encore de note'
      : `Moyenne prévue : ${afficherNote(bilan.moyenne)} /20 · ${bilan.mention ?? ''}`;

  return (
    <div className="dorven-objectif-resume">
      {rebours !== '' && (
        <p className="dorven-compte-a-rebours" data-testid="compte-a-rebours">
          <Icone nom="horloge" />
          <span>{rebours}</span>
        </p>
      )}
      <button
        type="button"
        className="dorven-objectif-lien"
        data-testid="accueil-objectif"
        onClick={onOuvrir}
      >
        <Icone nom="diplome" taille={26} />
        <span className="dorven-objectif-lien-texte">
          <span className="dorven-objectif-lien-titre">Objectif Bac</span>
          <span className="dorven-objectif-lien-detail">{bilan ? moyenne : '…'}</span>
        </span>
        <Icone nom="chevron-droite" />
      </button>
    </div>
  );
}
