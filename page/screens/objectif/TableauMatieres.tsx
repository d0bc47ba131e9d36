import { Fragment } from 'react';
import { afficherEcart, afficherNote } from '../../objectif/arrondi';
import type { BilanMatiere } from '../../objectif/moyennes';
import { useTelephone } from '../commun/appareil';

const TIRET = '—';

function note(valeur: number | undefined): string {
  return valeur === undefined ? TIRET : afficherNote(valeur);
}

/** A header that takes its short form on phones; only the shown one is read out. */
function Court({ long, court }: { long: string; court: string }) {
  return (
    <>
      <span className="dorven-hide-phone">{long}</span>
      <abbr className="dorven-phone-only" title={long}>
        {court}
      </abbr>
    </>
  );
}

function NomMatiere({ matiere, colonnes }: { matiere: BilanMatiere; colonnes?: number }) {
  return (
    <th scope={colonnes ? 'colgroup' : 'row'} colSpan={colonnes} className="dorven-objectif-matiere">
      <span>{matiere.nom}</span>
      <small>{matiere.code}</small>
    </th>
  );
}

/**
 * Per subject: coefficient, number of marks, average, target and the gap between them. On phones the
 * subject takes a row of its own above its figures, so the five figures always fit the width.
 */
export function TableauMatieres({ matieres }: { matieres: readonly BilanMatiere[] }) {
  const telephone = useTelephone();
  return (
    <div className="dorven-table-wrap">
      <table className="dorven-table dorven-objectif-table" data-testid="objectif-matieres">
        <thead>
          <tr>
            {telephone ? null : <th scope="col">Matière</th>}
            <th scope="col" className="num">
              Coef.
            </th>
            <th scope="col" className="num">
              Notes
            </th>
            <th scope="col" className="num">
              <Court long="Moyenne" court="Moy." />
            </th>
            <th scope="col" className="num">
              <Court long="Objectif" court="Obj." />
            </th>
            <th scope="col" className="num">
              Écart
            </th>
          </tr>
        </thead>
        <tbody>
          {matieres.map((m) => {
            const ecart = m.moyenne !== undefined && m.visee !== undefined ? m.moyenne - m.visee : undefined;
            return (
              <Fragment key={m.code}>
                {telephone ? (
                  <tr className="dorven-objectif-ligne-matiere">
                    <NomMatiere matiere={m} colonnes={5} />
                  </tr>
                ) : null}
                <tr>
                  {telephone ? null : <NomMatiere matiere={m} />}
                  <td className="num">{m.coefficient}</td>
                  <td className="num">{m.notes.length}</td>
                  <td className="num">{note(m.moyenne)}</td>
                  <td className="num">{note(m.visee)}</td>
                  <td
                    className={`num${ecart === undefined ? '' : ecart >= 0 ? ' dorven-objectif-positif' : ' dorven-objectif-negatif'}`}
                  >
                    {ecart === undefined ? TIRET : afficherEcart(ecart)}
                  </td>
                </tr>
              </Fragment>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
