import { afficherEcart, afficherNote } from '../../objectif/arrondi';
import { couleurMention } from '../../objectif/mention';
import type { BilanObjectif } from '../../objectif/moyennes';

/** The predicted average and its mention in large type, with the target average beside them. */
export function CarteMoyenne({ bilan }: { bilan: BilanObjectif }) {
  const notes = bilan.matieres.reduce((s, m) => s + m.notes.length, 0);
  const notees = bilan.matieres.filter((m) => m.moyenne !== undefined).length;
  return (
    <div className="dorven-card dorven-objectif-carte">
      <div className="dorven-objectif-carte-principale">
        <div className="dorven-kpi-label">Moyenne générale prévue</div>
        <div className="dorven-objectif-moyenne">
          <span data-testid="objectif-moyenne">
            {bilan.moyenne === undefined ? '—' : afficherNote(bilan.moyenne)}
          </span>
          <span className="dorven-objectif-sur">/20</span>
        </div>
        {bilan.mention && (
          <span
            className={`dorven-badge dorven-objectif-mention ${couleurMention(bilan.mention)}`}
            data-testid="objectif-mention"
          >
            {bilan.mention}
          </span>
        )}
      </div>
      <div className="dorven-objectif-carte-details">
        {bilan.moyenne === undefined ? (
          <p>
            Aucune note pour l&apos;instant : saisissez vos notes dans « Annales, bacs blancs et notes » pour
            obtenir votre moyenne prévue.
          </p>
        ) : (
          <p>
            D&apos;après {notes > 1 ? `${notes} notes` : '1 note'} dans{' '}
            {notees > 1 ? `${notees} matières` : '1 matière'}, pondérées par coefficient.
          </p>
        )}
        {bilan.moyenneVisee !== undefined && (
          <p data-testid="objectif-visee">
            Objectif visé : <strong>{afficherNote(bilan.moyenneVisee)} /20</strong>
            {bilan.moyenne !== undefined && ` (écart ${afficherEcart(bilan.moyenne - bilan.moyenneVisee)})`}
          </p>
        )}
      </div>
    </div>
  );
}
