import { useState } from 'react';
import { changerRappelsActifs, rappelsActifs } from './reglage-rappels';

/** The settings' switch for the desktop reminders of "Ma semaine". */
export function SectionRappels() {
  const [actifs, setActifs] = useState(rappelsActifs);
  return (
    <section
      id="parametres-rappels"
      className="dorven-card dorven-parametres-section"
      aria-labelledby="parametres-rappels-titre"
    >
      <h2 id="parametres-rappels-titre" className="dorven-parametres-titre">
        Rappels du bureau
      </h2>
      <label className="dorven-semaine-interrupteur">
        <input
          type="checkbox"
          role="switch"
          checked={actifs}
          data-testid="interrupteur-rappels"
          aria-describedby="parametres-rappels-aide"
          onChange={(e) => {
            changerRappelsActifs(e.target.checked);
            setActifs(e.target.checked);
          }}
        />
        <span>Me rappeler mes séances et épreuves</span>
      </label>
      <p id="parametres-rappels-aide" className="dorven-objectif-vide">
        Sur l&apos;application de bureau : une notification 30 minutes avant chaque séance dont l&apos;heure
        est connue, et le résumé de la journée au premier démarrage du jour. Rien n&apos;est affiché en mode
        formation, et rien ne quitte cet appareil.
      </p>
    </section>
  );
}
