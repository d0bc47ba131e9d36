import { afficherNote } from '../../objectif/arrondi';
import type { BilanObjectif } from '../../objectif/moyennes';
import { MOYENNE_ADMISSION, notesNecessaires, type Besoin } from '../../objectif/notes-necessaires';

function texteBesoin(besoin: Besoin, nombre: number): string {
  switch (besoin.genre) {
    case 'deja-acquis':
      return 'déjà acquis';
    case 'hors-de-portee':
      return `hors de portée (il faudrait ${afficherNote(besoin.note)} /20)`;
    default:
      return nombre > 1
        ? `${afficherNote(besoin.note)} /20 de moyenne dans chacune`
        : `${afficherNote(besoin.note)} /20 de moyenne`;
  }
}

function classeBesoin(besoin: Besoin): string {
  return besoin.genre === 'deja-acquis' ? 'vert' : besoin.genre === 'hors-de-portee' ? 'rouge' : 'orange';
}

/** The average mark the subjects not sat yet must bring, to pass and to reach the target. */
export function NotesNecessaires({ bilan }: { bilan: BilanObjectif }) {
  if (bilan.matieres.length === 0) {
    return (
      <p className="dorven-objectif-vide">
        Aucune matière au programme : ajoutez vos matières et leurs coefficients dans « Matières, programme et
        chapitres ».
      </p>
    );
  }
  const { restantes, pourAdmission, pourObjectif } = notesNecessaires(bilan);
  if (restantes.length === 0 || !pourAdmission) {
    return (
      <p className="dorven-objectif-vide" data-testid="objectif-necessaires">
        Toutes les matières du programme ont au moins une note : il ne reste aucune matière à viser.
      </p>
    );
  }
  const coefficients = restantes.reduce((s, m) => s + m.coefficient, 0);
  const lignes: [string, Besoin][] = [[`Pour être admis (${MOYENNE_ADMISSION}/20)`, pourAdmission]];
  if (pourObjectif && bilan.moyenneVisee !== undefined)
    lignes.push([`Pour votre objectif (${afficherNote(bilan.moyenneVisee)}/20)`, pourObjectif]);
  return (
    <div className="dorven-objectif-necessaires" data-testid="objectif-necessaires">
      <p>
        {restantes.length > 1 ? `${restantes.length} matières sans note` : '1 matière sans note'} (coefficient
        total {coefficients}) : {restantes.map((m) => m.nom).join(', ')}.
      </p>
      <ul>
        {lignes.map(([libelle, besoin]) => (
          <li key={libelle}>
            <span>{libelle} :</span>{' '}
            <span className={`dorven-badge ${classeBesoin(besoin)}`}>
              {texteBesoin(besoin, restantes.length)}
            </span>
          </li>
        ))}
      </ul>
    </div>
  );
}
