// The wide-screen table: every list column, sorting by header, and the cell targeting of the alignment mode.
// The row actions come first and nothing sticks: a sticky column would lie over data cells whenever the table
// scrolls sideways, which it does on tablets and beside the side bar.
import { memo, useRef, type CSSProperties } from 'react';
import type { DefinitionChamp } from '../../../definition';
import {
  alignementCellule,
  ID_ENTETE,
  REMPLISSAGE_DENSITE,
  type ReglagesAlignement,
} from '../../../engine/alignement-table';
import type { EtatTri } from '../../../engine/liste-tri';
import type { Enregistrement } from '../../../engine/types';
import { useDebordementHorizontal } from '../../commun/use-debordement-horizontal';
import {
  classeColonne,
  libelleChamp,
  styleAlignement,
  texteValeur,
  ValeurCellule,
  type CibleAlignement,
} from './cellules';
import { useFenetreLignes } from './use-fenetre-lignes';
import { EspaceurLignes } from './EspaceurLignes';

interface ProprietesTableLarge {
  readonly colonnes: readonly DefinitionChamp[];
  readonly lignes: readonly Enregistrement[];
  readonly selection: ReadonlySet<string>;
  readonly toutCoche: boolean;
  readonly onBasculerTout: () => void;
  readonly onBasculerLigne: (id: string) => void;
  readonly tri: EtatTri;
  readonly onTrier: (cle: string) => void;
  readonly reglages: ReglagesAlignement;
  readonly modeAlignement: boolean;
  readonly cible: CibleAlignement | null;
  readonly onCibler: (cible: CibleAlignement, activerMode: boolean) => void;
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly onOuvrir: (enregistrement: Enregistrement) => void;
  readonly onModifier: (enregistrement: Enregistrement) => void;
}

function marqueTri(tri: EtatTri, cle: string): string {
  if (tri.triColonne !== cle) return '';
  return tri.triSens === 'asc' ? ' [A-Z]' : ' [Z-A]';
}

function estCible(cible: CibleAlignement | null, id: string, cle: string): boolean {
  if (!cible || cible.cle !== cle) return false;
  return cible.genre === 'entete' ? id === ID_ENTETE : cible.id === id;
}

export function TableLarge(p: ProprietesTableLarge) {
  const corps = useRef<HTMLTableSectionElement>(null);
  const cadre = useRef<HTMLDivElement>(null);
  useDebordementHorizontal(cadre);
  const fenetre = useFenetreLignes(p.lignes.length, corps);
  const largeurTotale = p.colonnes.length + 2;
  const style = { '--dorven-cell-padding': REMPLISSAGE_DENSITE[p.reglages.densiteGlobale] } as CSSProperties;

  return (
    <div className="dorven-table-defile">
      <div className="dorven-table-wrap" style={style} ref={cadre}>
        <table className={`dorven-table dorven-table-liste${p.modeAlignement ? ' mode-alignement' : ''}`}>
          <thead>
            <tr>
              <th className="dorven-col-coche">
                <input
                  type="checkbox"
                  aria-label="Sélectionner toutes les lignes affichées"
                  checked={p.toutCoche}
                  onChange={p.onBasculerTout}
                />
              </th>
              <th className="dorven-col-actions">Actions</th>
              {p.colonnes.map((champ, position) => {
                const cible: CibleAlignement = { genre: 'entete', cle: champ.cle };
                const classes = [classeColonne(champ, position)];
                if (estCible(p.cible, ID_ENTETE, champ.cle)) classes.push('dorven-cellule-cible');
                const tri = p.tri.triColonne === champ.cle ? p.tri.triSens : undefined;
                return (
                  <th
                    key={champ.cle}
                    style={styleAlignement(alignementCellule(p.reglages, ID_ENTETE, champ.cle, champ.type))}
                    className={classes.join(' ')}
                    aria-sort={tri === 'asc' ? 'ascending' : tri === 'desc' ? 'descending' : undefined}
                    onDoubleClick={() => p.onCibler(cible, true)}
                  >
                    <button
                      type="button"
                      className="dorven-th-btn"
                      title={
                        p.modeAlignement
                          ? 'Cliquer pour aligner cette colonne'
                          : 'Cliquer pour trier (double-clic pour aligner)'
                      }
                      onClick={(evenement) => {
                        // The second click of a double click belongs to the double click.
                        if (evenement.detail > 1) return;
                        if (p.modeAlignement) p.onCibler(cible, false);
                        else p.onTrier(champ.cle);
                      }}
                    >
                      {libelleChamp(champ)}
                      <span className="dorven-insecable">{marqueTri(p.tri, champ.cle)}</span>
                    </button>
                  </th>
                );
              })}
            </tr>
          </thead>
          <tbody ref={corps}>
            <EspaceurLignes hauteur={fenetre.avant} colonnes={largeurTotale} />
            {p.lignes.slice(fenetre.debut, fenetre.fin).map((enregistrement) => (
              <LigneLarge
                key={enregistrement.id}
                enregistrement={enregistrement}
                colonnes={p.colonnes}
                selectionnee={p.selection.has(enregistrement.id)}
                cibleCle={
                  p.cible?.genre === 'cellule' && p.cible.id === enregistrement.id ? p.cible.cle : undefined
                }
                reglages={p.reglages}
                modeAlignement={p.modeAlignement}
                devise={p.devise}
                peutEcrire={p.peutEcrire}
                onBasculer={p.onBasculerLigne}
                onCibler={p.onCibler}
                onOuvrir={p.onOuvrir}
                onModifier={p.onModifier}
              />
            ))}
            <EspaceurLignes hauteur={fenetre.apres} colonnes={largeurTotale} />
          </tbody>
        </table>
      </div>
      <span className="dorven-indice-defilement" aria-hidden="true" />
    </div>
  );
}

interface ProprietesLigne {
  readonly enregistrement: Enregistrement;
  readonly colonnes: readonly DefinitionChamp[];
  readonly selectionnee: boolean;
  readonly cibleCle: string | undefined;
  readonly reglages: ReglagesAlignement;
  readonly modeAlignement: boolean;
  readonly devise: string;
  readonly peutEcrire: boolean;
  readonly onBasculer: (id: string) => void;
  readonly onCibler: (cible: CibleAlignement, activerMode: boolean) => void;
  readonly onOuvrir: (enregistrement: Enregistrement) => void;
  readonly onModifier: (enregistrement: Enregistrement) => void;
}

// Memoised so that a selection or target change redraws only the rows concerned.
const LigneLarge = memo(function LigneLarge(p: ProprietesLigne) {
  const e = p.enregistrement;
  const premiere = p.colonnes[0];
  const nom = (premiere && texteValeur(e[premiere.cle])) || e.id;
  return (
    <tr data-ligne="" className={p.selectionnee ? 'selectionnee' : undefined}>
      <td className="dorven-col-coche">
        <input
          type="checkbox"
          aria-label={`Sélectionner ${nom}`}
          checked={p.selectionnee}
          onChange={() => p.onBasculer(e.id)}
        />
      </td>
      <td className="dorven-col-actions">
        <div className="dorven-actions-ligne">
          <button type="button" className="dorven-btn dorven-btn-compact" onClick={() => p.onOuvrir(e)}>
            Ouvrir
          </button>
          {p.peutEcrire && (
            <button
              type="button"
              className="dorven-btn dorven-btn-compact"
              aria-label="Modifier"
              title="Modifier"
              onClick={() => p.onModifier(e)}
            >
              <img className="dorven-icon" src="./icones/crayon.svg" alt="" />
            </button>
          )}
        </div>
      </td>
      {p.colonnes.map((champ, position) => {
        const cible: CibleAlignement = { genre: 'cellule', id: e.id, cle: champ.cle };
        return (
          <td
            key={champ.cle}
            style={styleAlignement(alignementCellule(p.reglages, e.id, champ.cle, champ.type))}
            className={
              classeColonne(champ, position) + (p.cibleCle === champ.cle ? ' dorven-cellule-cible' : '')
            }
            onClick={p.modeAlignement ? () => p.onCibler(cible, false) : undefined}
            onDoubleClick={() => p.onCibler(cible, true)}
          >
            {position === 0 && e.est_exemple === true && (
              <span className="dorven-badge gris dorven-badge-exemple">EXEMPLE</span>
            )}
            <ValeurCellule champ={champ} valeur={e[champ.cle]} devise={p.devise} />
          </td>
        );
      })}
    </tr>
  );
});
