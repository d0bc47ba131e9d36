import { useId } from 'react';
import { afficherNote } from '../../objectif/arrondi';
import { HAUTEUR_COURBE, LARGEUR_COURBE, courbeProgression } from '../../objectif/courbe-progression';
import type { BilanMatiere } from '../../objectif/moyennes';

/** One subject's marks by date as an inline SVG curve, the target dashed, and the same figures as a table. */
export function CourbeMatiere({ matiere }: { matiere: BilanMatiere }) {
  const idTitre = useId();
  const courbe = courbeProgression(matiere.notes, matiere.visee);
  const resume = [
    matiere.notes.length === 0
      ? 'aucune note'
      : matiere.notes.map((n) => `${afficherNote(n.note)} le ${n.date || 'date illisible'}`).join(', '),
    matiere.visee === undefined ? 'sans objectif' : `objectif ${afficherNote(matiere.visee)}`,
  ].join(' ; ');
  const premiere = courbe.points[0];
  const derniere = courbe.points[courbe.points.length - 1];

  return (
    <article className="dorven-card dorven-objectif-courbe" aria-labelledby={idTitre}>
      <h4 id={idTitre} className="dorven-objectif-courbe-titre">
        {matiere.nom}
      </h4>
      <p className="dorven-objectif-courbe-chiffres">
        {matiere.moyenne === undefined
          ? 'Pas encore de note'
          : `Moyenne ${afficherNote(matiere.moyenne)} /20`}
        {matiere.visee !== undefined && ` · Objectif ${afficherNote(matiere.visee)} /20`}
      </p>
      {courbe.points.length > 0 && (
        <svg
          className="dorven-objectif-svg"
          viewBox={`0 0 ${LARGEUR_COURBE} ${HAUTEUR_COURBE}`}
          role="img"
          aria-label={`Progression en ${matiere.nom} : ${resume}`}
        >
          {courbe.graduations.map((g) => (
            <g key={g.valeur}>
              <line
                className="dorven-objectif-grille"
                x1={courbe.gaucheX}
                x2={courbe.droiteX}
                y1={g.y}
                y2={g.y}
              />
              <text className="dorven-objectif-axe" x={courbe.gaucheX - 6} y={g.y + 4} textAnchor="end">
                {g.valeur}
              </text>
            </g>
          ))}
          {courbe.cibleY !== undefined && (
            <line
              className="dorven-objectif-cible"
              x1={courbe.gaucheX}
              x2={courbe.droiteX}
              y1={courbe.cibleY}
              y2={courbe.cibleY}
            />
          )}
          <path className="dorven-objectif-trait" d={courbe.chemin} />
          {courbe.points.map((p) => (
            <circle key={p.note.id} className="dorven-objectif-point" cx={p.x} cy={p.y} r={4.5} />
          ))}
          {premiere && (
            <text
              className="dorven-objectif-axe"
              x={premiere.x}
              y={courbe.basY + 16}
              textAnchor={courbe.points.length === 1 ? 'middle' : 'start'}
            >
              {premiere.note.date}
            </text>
          )}
          {derniere && derniere !== premiere && (
            <text className="dorven-objectif-axe" x={derniere.x} y={courbe.basY + 16} textAnchor="end">
              {derniere.note.date}
            </text>
          )}
        </svg>
      )}
      {matiere.notes.length > 0 && (
        <table className="dorven-objectif-notes">
          <caption className="dorven-sr-only">Notes en {matiere.nom}</caption>
          <thead>
            <tr>
              <th scope="col">Date</th>
              <th scope="col">Réf.</th>
              <th scope="col" className="num">
                Note /20
              </th>
            </tr>
          </thead>
          <tbody>
            {matiere.notes.map((n) => (
              <tr key={n.id}>
                <td>{n.date || '—'}</td>
                <td>{n.reference}</td>
                <td className="num">{afficherNote(n.note)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </article>
  );
}
