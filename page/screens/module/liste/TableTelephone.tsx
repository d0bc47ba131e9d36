// The compact phone table: three chosen columns with short headers, a per-row action menu and the totals of
// the amount columns over every displayed row.
import { memo, useMemo, useRef, useState } from 'react';
import type { DefinitionChamp, DefinitionModule } from '../../../definition';
import {
  alignementMobile,
  estMontantMobile,
  libelleCourtColonne,
  totalColonne,
} from '../../../engine/colonnes-mobiles-liste';
import { libelleEnregistrement } from '../../../engine/libelle-enregistrement';
import { ligneSecondaireMobile } from '../../../engine/ligne-secondaire-mobile';
import type { EtatTri } from '../../../engine/liste-tri';
import { afficherMontant, texteValeurAffichee } from '../../../engine/nombres';
import type { Enregistrement } from '../../../engine/types';
import { BadgeStatut, texteValeur } from './cellules';
import { MenuActionsLigne, type ActionsLigne } from './MenuActionsLigne';
import { useFenetreLignes } from './use-fenetre-lignes';
import { EspaceurLignes } from './EspaceurLignes';

interface ProprietesTableTelephone extends ActionsLigne {
  readonly module: DefinitionModule;
  readonly colonnes: readonly DefinitionChamp[];
  readonly references: Readonly<Record<string, readonly Enregistrement[]>>;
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
 * How a phone column takes its width. Codes, dates, numbers, amounts and statuses keep to one line and take the
 * width of their content, so they are never cut; the other text columns share what is left and are ellipsised.
 */
function classeMobile(champ: DefinitionChamp, position: number): string {
  if (position === 0) return 'dorven-col-ident';
  if (estMontantMobile(champ)) return 'dorven-col-montant';
  if (['date', 'statut', 'entier', 'decimal'].includes(champ.type)) return 'dorven-col-fixe';
  return 'dorven-col-souple';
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
                  className={classeMobile(champ, position)}
                  style={{ textAlign: alignementMobile(champ) }}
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
                secondaire={ligneSecondaireMobile(
                  p.module,
                  enregistrement,
                  p.colonnes,
                  p.references,
                  p.devise,
                )}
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
                  <td
                    key={champ.cle}
                    className={classeMobile(champ, position)}
                    style={{ textAlign: alignementMobile(champ) }}
                  >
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
  /** The muted line under the row's values. */
  readonly secondaire: string;
  readonly selectionnee: boolean;
  readonly menuOuvert: boolean;
  readonly devise: string;
  readonly onBasculer: (id: string) => void;
  readonly onOuvrir: (enregistrement: Enregistrement) => void;
  readonly onMenu: (basculer: (ouvert: Enregistrement | null) => Enregistrement | null) => void;
}

/**
 * One record as two table rows: its three values, then, across the data columns, a muted line saying what it
 * is about (with the example mark). The check box and the menu span both rows.
 */
const LigneTelephone = memo(function LigneTelephone(p: ProprietesLigne) {
  const e = p.enregistrement;
  const libelle = libelleEnregistrement(e);
  const exemple = e.est_exemple === true;
  const sous = exemple || p.secondaire !== '';
  const classe = [p.selectionnee ? 'selectionnee' : '', sous ? 'avec-sous-ligne' : ''].join(' ').trim();
  return (
    <>
      <tr data-ligne="" className={classe || undefined}>
        <td className="dorven-col-coche" rowSpan={sous ? 2 : 1}>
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
          <td
            key={champ.cle}
            className={classeMobile(champ, position)}
            style={{ textAlign: alignementMobile(champ) }}
            onClick={() => p.onOuvrir(e)}
          >
            {position === 0 ? (
              <div className="dorven-cellule-ident-texte" title={texteValeur(e[champ.cle])}>
                {texteValeurAffichee(champ.type, e[champ.cle])}
              </div>
            ) : (
              <CelluleTelephone champ={champ} valeur={e[champ.cle]} devise={p.devise} />
            )}
          </td>
        ))}
        <td className="dorven-col-menu" rowSpan={sous ? 2 : 1}>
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
      {sous && (
        <tr className={`dorven-ligne-sous${p.selectionnee ? ' selectionnee' : ''}`}>
          <td colSpan={p.colonnes.length} onClick={() => p.onOuvrir(e)}>
            <div className="dorven-ligne-sous-texte" title={p.secondaire}>
              {exemple && <span className="dorven-badge gris dorven-badge-petit">EX</span>}
              {p.secondaire}
            </div>
          </td>
        </tr>
      )}
    </>
  );
});

// "29/11/2026" may break after its month on the narrowest phones rather than be cut.
const DATE_COUPABLE = /^(\d{2}\/\d{2}\/)(\d{4})$/;

function CelluleTelephone(p: { champ: DefinitionChamp; valeur: unknown; devise: string }) {
  if (p.champ.type === 'statut')
    return texteValeur(p.valeur) === '' ? null : <BadgeStatut statut={p.valeur} petit />;
  if (p.champ.type === 'date') {
    const texte = texteValeur(p.valeur);
    const morceaux = DATE_COUPABLE.exec(texte);
    return (
      <div className="dorven-cellule-date" title={texte}>
        {morceaux ? (
          <>
            {morceaux[1]}
            <span className="dorven-date-annee">{morceaux[2]}</span>
          </>
        ) : (
          texte
        )}
      </div>
    );
  }
  const texte = estMontantMobile(p.champ)
    ? afficherMontant(p.valeur, p.devise)
    : texteValeurAffichee(p.champ.type, p.valeur);
  if (estMontantMobile(p.champ)) return <div title={texte}>{texte}</div>;
  return (
    <div className="dorven-cellule-ligne" title={texte}>
      {texte}
    </div>
  );
}
