// The on-screen A4 sheet: one page of a description, as the viewer shows it. The rows are cut into pages by
// the viewer; the totals row and the signature box belong to the last page.
import type { CSSProperties } from 'react';
import { REMPLISSAGE_DENSITE, type AlignementEffectif } from '../../engine/alignement-table';
import { capacitesColonnes, celluleCoupee, largeursPourcent } from '../../documents/colonnes-tableau';
import {
  alignementCorps,
  alignementEntete,
  densiteDe,
  fonctionSignataire,
  lignesMentions,
  orientationDe,
  PARAMETRES_PAGE,
  SIGNATURE_IMPORTEE,
  SIGNATURE_MANUSCRITE,
  titreMajuscules,
  villeSignature,
  visuelsDessines,
  type DescriptionDocument,
} from '../../documents/modele';
import { dateLocale } from '../../documents/valeurs';

interface Props {
  readonly description: DescriptionDocument;
  /** From 0. */
  readonly page: number;
  readonly total: number;
  /** Index of the page's first row in the description. */
  readonly debut: number;
  readonly lignes: readonly (readonly string[])[];
  /** The sheet of a record: its label columns are bold. */
  readonly fiche: boolean;
}

function style(h: string, alignement: AlignementEffectif | undefined, remplissage: string): CSSProperties {
  return {
    textAlign: h as CSSProperties['textAlign'],
    verticalAlign: alignement?.v ?? 'middle',
    padding: alignement ? REMPLISSAGE_DENSITE[alignement.pad] : remplissage,
  };
}

/** The cell's text with the PDF's break opportunities; a value that reads as one unit stays on one line. */
function classeEtTexte(texte: string, capacite: number | undefined, classe?: string) {
  const { texte: coupe, insecable } = celluleCoupee(texte, capacite ?? 1);
  const classes = [classe, insecable ? 'insecable' : undefined].filter(Boolean).join(' ');
  return { texte: coupe, className: classes === '' ? undefined : classes };
}

export function FeuilleA4({ description, page, total, debut, lignes, fiche }: Props) {
  const orientation = orientationDe(description);
  const parametres = PARAMETRES_PAGE[orientation];
  const { structure } = description;
  const visuels = visuelsDessines(structure);
  const remplissage = REMPLISSAGE_DENSITE[densiteDe(description)];
  const derniere = page >= total - 1;
  const date = description.dateDocument || dateLocale(new Date());
  const mentions = [
    ...lignesMentions({ ...description, dateDocument: date }),
    `Format : ${parametres.libellePage}`,
  ];
  const n = description.entetes.length;
  const totaux =
    description.ligneTotaux && description.ligneTotaux.length > 0 ? description.ligneTotaux : null;
  const capacites = capacitesColonnes(description);
  return (
    <div
      className={`dorven-doc-a4-sheet ${orientation === 'landscape' ? 'paysage' : 'portrait'}`}
      data-testid="apercu-feuille-a4"
      data-orientation={orientation}
    >
      <div className="dorven-doc-a4-contenu">
        <div className="dorven-doc-a4-stripe" />
        <div className="dorven-doc-header-3col dorven-doc-a4-hdr">
          <div>
            <div className="dorven-doc-a4-org">{structure.nomOrganisme}</div>
            {structure.niveaux.map((niveau, i) => (
              <div key={i} className="dorven-doc-a4-niveau">
                {niveau}
              </div>
            ))}
          </div>
          <div className="dorven-doc-a4-logo">{visuels.logo && <img src={visuels.logo} alt="Logo" />}</div>
          <div className="dorven-doc-a4-meta">{mentions.join('\n')}</div>
        </div>
        <h2 className="dorven-doc-a4-titre">{titreMajuscules(description.titre)}</h2>
        <p className="dorven-doc-a4-soustitre">
          Format {parametres.libelleMessage} ({parametres.dimensionsMm}){n > 0 ? ` · ${n} colonnes` : ''}
        </p>
        {n > 0 && (
          <table className="dorven-doc-a4-table">
            <colgroup>
              {largeursPourcent(description).map((largeur, i) => (
                <col key={i} style={{ width: largeur }} />
              ))}
            </colgroup>
            <thead>
              <tr>
                {description.entetes.map((entete, i) => {
                  const cellule = classeEtTexte(entete, capacites[i]);
                  return (
                    <th
                      key={i}
                      className={cellule.className}
                      style={style(
                        alignementEntete(description, i),
                        description.alignementsEntetes?.[i],
                        remplissage,
                      )}
                    >
                      {cellule.texte}
                    </th>
                  );
                })}
              </tr>
            </thead>
            <tbody>
              {lignes.map((ligne, r) => (
                <tr key={debut + r}>
                  {ligne.map((texte, c) => {
                    const cellule = classeEtTexte(
                      texte,
                      capacites[c],
                      fiche && (c === 0 || c === 2) ? 'libelle' : undefined,
                    );
                    return (
                      <td
                        key={c}
                        className={cellule.className}
                        style={style(
                          alignementCorps(description, debut + r, c),
                          description.alignementsCellules?.[debut + r]?.[c],
                          remplissage,
                        )}
                      >
                        {cellule.texte}
                      </td>
                    );
                  })}
                </tr>
              ))}
            </tbody>
            {derniere && totaux && (
              <tfoot>
                <tr>
                  {totaux.map((texte, c) => {
                    const cellule = classeEtTexte(texte, capacites[c]);
                    return (
                      <td
                        key={c}
                        className={cellule.className}
                        style={style(
                          description.alignements[c] ?? (c === 0 ? 'left' : 'right'),
                          undefined,
                          remplissage,
                        )}
                      >
                        {cellule.texte}
                      </td>
                    );
                  })}
                </tr>
              </tfoot>
            )}
          </table>
        )}
        {derniere && description.signable && (
          <div className="dorven-doc-a4-sign-single">
            <div className="dorven-doc-a4-fait">
              Fait à {villeSignature(structure)}, le {date}
            </div>
            <div className="dorven-doc-a4-fonction">{fonctionSignataire(structure)}</div>
            {visuels.signature || visuels.cachet ? (
              <>
                <div className="dorven-doc-a4-images">
                  {visuels.signature && <img className="signature" src={visuels.signature} alt="Signature" />}
                  {visuels.cachet && <img className="cachet" src={visuels.cachet} alt="Cachet" />}
                </div>
                <div className="dorven-doc-a4-importee">{SIGNATURE_IMPORTEE}</div>
              </>
            ) : (
              <div className="dorven-doc-a4-manuscrit">{SIGNATURE_MANUSCRITE}</div>
            )}
            {structure.signataireNom.trim() !== '' && (
              <div className="dorven-doc-a4-signataire">
                {[structure.signataireTitre, structure.signataireNom]
                  .map((t) => t.trim())
                  .filter(Boolean)
                  .join(' ')}
              </div>
            )}
          </div>
        )}
      </div>
      <div className="dorven-doc-a4-ftr">
        <span>{structure.nomOrganisme}</span>
        <strong>
          {parametres.libellePage} · Page {page + 1} / {total}
        </strong>
      </div>
    </div>
  );
}
