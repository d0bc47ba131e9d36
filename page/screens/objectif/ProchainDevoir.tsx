import type { BilanMatiere } from '../../objectif/moyennes';
import { prochainDevoir, texteProchainDevoir } from '../../objectif/prochain-devoir';

const CLASSES = { atteint: 'vert', atteignable: 'orange', 'hors-de-portee': 'rouge' } as const;

/** Per subject with a target: the mark the next test must bring to reach it. */
export function ProchainDevoir({ matieres }: { matieres: readonly BilanMatiere[] }) {
  const lignes = matieres.flatMap((m) => {
    const besoin = prochainDevoir(m);
    return besoin ? [{ m, besoin }] : [];
  });
  if (lignes.length === 0) {
    return (
      <p className="dorven-objectif-vide">
        Aucun objectif par matière : renseignez « Objectif /20 » dans vos annales et bacs blancs.
      </p>
    );
  }
  return (
    <ul className="dorven-objectif-prochain" data-testid="objectif-prochain-devoir">
      {lignes.map(({ m, besoin }) => (
        <li key={m.code}>
          <span className={`dorven-objectif-pastille ${CLASSES[besoin.genre]}`} aria-hidden="true" />
          <span>{texteProchainDevoir(m.nom, besoin)}</span>
        </li>
      ))}
    </ul>
  );
}
