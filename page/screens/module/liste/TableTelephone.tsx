// The compact phone table: three chosen columns with short headers, a per-row action menu and the totals of
// the amount columns over every displayed row.
import { memo, useMemo, useRef, useState } from 'react';
import type { DefinitionChamp } from '../../../definition';
import {
  alignementMobile,
  estMontantMobile,
  libelleCourtColonne,
  totalColonne,
} from '../../../engine/colonnes-mobiles-liste';
import { libelleEnregistrement } from '../../../engine/libelle-enregistrement';
import type { EtatTri } from '../../../engine/liste-tri';
import { afficherMontant, texteValeurAffichee } from '../../../engine/nombres';
import type { Enregistrement } from '../../../engine/types';
import { BadgeStatut, texteValeur } from './cellules';
import { MenuActionsLigne, type ActionsLigne } from './MenuActionsLigne';
import { useFenetreLignes } from './use-fenetre-lignes';
import { EspaceurLignes } from './EspaceurLignes';

interface ProprietesTableTelephone extends ActionsLigne {
  readonly colonnes: readonly DefinitionChamp[];
  readonly lignes: readonly Enregistrement[];
  readonly selection: ReadonlySet<string>;
  readonly toutCoche: boolean;
  readonly onBasculerTout: () => void;
  readonly onBasculerLigne: (id: string) => void;
  readonly tri: EtatTri;
  readonly onTrier: (cle: string) => void;
  readonly devise: string;
}

/**
 * Fixed widths for the columns whose content has a known size; the identifying first column keeps room for a
 * whole code, and the other text columns share what is left.
 */
function largeurMobile(champ: DefinitionChamp, position: number): string | undefined {
  if (estMontantMobile(champ)) return '96px';
  if (position === 0 && champ.type !== 'date') return '30%';
  if (champ.type === 'date') return '84px';
  if (champ.type === 'statut') return '92px';
  return champ.type === 'entier' || champ.type === 'decimal' ? '64px' : undefined;
}

function marqueTri(tri: EtatTri, cle: string): string {
  if (tri.triColonne !== cle) return '';
  return tri.triSens === 'asc' ? ' ▲' : ' ▼';
}

export function TableTelephone(p: ProprietesTableTelephone) {
  const corps = useRef<HTMLTableSectionElement>(null);
  const fenetre = useFenetreLignes(p.lignes.length, corps);
  const [menu, setMenu] = useState<Enregistrement | null>(null);
  const montants = useMemo(() => p.colonnes.filter(estMontantMobile), [p.colonnes]);
  const totaux = useMemo(
    () => new Map(montants.map((c) => [c.cle, totalColonne(p.lignes, c.cle)])),
    [montants, p.lignes],
  );
  const largeurTotale = p.colonnes.length + 2;

  return (
    <>
      <div className="dorven-table-wrap">
        <table className="dorven-table dorven-table-mobile">
          <thead>
            <tr>
              <th className="dorven-col-coche">
                <label className="dorven-coche-zone">
                  <input
                    type="checkbox"
                    aria-label="Sélectionner toutes les lignes affichées"
                    checked={p.toutCoche}
                    onChange={p.onBasculerTout}
                  />
                </label>
              </th>
              {p.colonnes.map((champ, position) => (
                <th
                  key={champ.cle}
                  style={{ textAlign: alignementMobile(champ), width: largeurMobile(champ, position) }}
                >
                  <button
                    type="button"
                    className="dorven-th-btn"
                    title={champ.libelle}
                    onClick={() => p.onTrier(champ.cle)}
                  >
                    {libelleCourtColonne(champ.libelle || champ.cle)}
                    {marqueTri(p.tri, champ.cle)}
                  </button>
                </th>
              ))}
              <th className="dorven-col-menu" aria-label="Actions">
                ⋮
              </th>
            </tr>
          </thead>
          <tbody ref={corps}>
            <EspaceurLignes hauteur={fenetre.avant} colonnes={largeurTotale} />
            {p.lignes.slice(fenetre.debut, fenetre.fin).map((enregistrement) => (
              <LigneTelephone
                key={enregistrement.id}
                enregistrement={enregistrement}
                colonnes={p.colonnes}
                selectionnee={p.selection.has(enregistrement.id)}
                menuOuvert={menu?.id === enregistrement.id}
                devise={p.devise}
                onBasculer={p.onBasculerLigne}
                onOuvrir={p.onOuvrir}
                onMenu={setMenu}
              />
            ))}
            <EspaceurLignes hauteur={fenetre.apres} colonnes={largeurTotale} />
          </tbody>
          {p.lignes.length > 0 && montants.length > 0 && (
            <tfoot>
              <tr className="dorven-ligne-total">
                <td />
                {p.colonnes.map((champ, position) => (
                  <td key={champ.cle} style={{ textAlign: alignementMobile(champ) }}>
                    {position === 0
                      ? `Total (${p.lignes.length})`
                      : estMontantMobile(champ)
                        ? afficherMontant(totaux.get(champ.cle), p.devise)
                        : ''}
                  </td>
                ))}
                <td />
              </tr>
            </tfoot>
          )}
        </table>
      </div>
      {menu && (
        <MenuActionsLigne
          enregistrement={menu}
          onFermer={() => setMenu(null)}
          onOuvrir={p.onOuvrir}
          onModifier={p.onModifier}
          onSupprimer={p.onSupprimer}
          onApercuPdf={p.onApercuPdf}
          onImprimerA4={p.onImprimerA4}
          moduleId={p.moduleId}
        />
      )}
    </>
  );
}

interface ProprietesLigne {
  readonly enregistrement: Enregistrement;
  readonly colonnes: readonly DefinitionChamp[];
  readonly selectionnee: boolean;
  readonly menuOuvert: boolean;
  readonly devise: string;
  readonly onBasculer: (id: string) => void;
  readonly onOuvrir: (enregistrement: Enregistrement) => void;
  readonly onMenu: (basculer: (ouvert: Enregistrement | null) => Enregistrement | null) => void;
}

const LigneTelephone = memo(function LigneTelephone(p: ProprietesLigne) {
  const e = p.enregistrement;
  const libelle = libelleEnregistrement(e);
  return (
    <tr data-ligne="" className={p.selectionnee ? 'selectionnee' : undefined}>
      <td className="dorven-col-coche">
        <label className="dorven-coche-zone">
          <input
            type="checkbox"
            aria-label={`Sélectionner ${texteValeur(e[p.colonnes[0]?.cle ?? '']) || e.id}`}
            checked={p.selectionnee}
            onChange={() => p.onBasculer(e.id)}
          />
        </label>
      </td>
      {p.colonnes.map((champ, position) => (
        <td key={champ.cle} style={{ textAlign: alignementMobile(champ) }} onClick={() => p.onOuvrir(e)}>
          <CelluleTelephone
            champ={champ}
            valeur={e[champ.cle]}
            exemple={position === 0 && e.est_exemple === true}
            devise={p.devise}
          />
        </td>
      ))}
      <td className="dorven-col-menu">
        <button
          type="button"
          className="dorven-btn-menu-ligne"
          aria-label={`Actions pour ${libelle}`}
          aria-haspopup="dialog"
          aria-expanded={p.menuOuvert}
          onClick={() => p.onMenu((ouvert) => (ouvert?.id === e.id ? null : e))}
        >
          ⋮
        </button>
      </td>
    </tr>
  );
});

function CelluleTelephone(p: { champ: DefinitionChamp; valeur: unknown; exemple: boolean; devise: string }) {
  if (p.champ.type === 'statut')
    return texteValeur(p.valeur) === '' ? null : <BadgeStatut statut={p.valeur} petit />;
  const texte = estMontantMobile(p.champ)
    ? afficherMontant(p.valeur, p.devise)
    : texteValeurAffichee(p.champ.type, p.valeur);
  if (p.exemple)
    // The identifying text gets the cell's whole width (on two lines if need be) and the badge a line above it,
    // so that rows stay distinguishable on the narrowest phones.
    return (
      <div className="dorven-cellule-ident" title={texte}>
        <span className="dorven-badge gris dorven-badge-petit">EX</span>
        <span className="dorven-cellule-ident-texte">{texte}</span>
      </div>
    );
  return (
    <div className="dorven-cellule-ligne" title={texte}>
      {texte}
    </div>
  );
}
