// Settings card: the remembered orientation of each kind of document, a preference of this device.
import { useState } from 'react';
import type { Orientation } from '../../documents/modele';
import {
  ecrireOrientation,
  lirePreferencesOrientation,
  reinitialiserOrientations,
} from '../../documents/preferences-orientation';
import { SelecteurOrientation } from './SelecteurOrientation';

const LIGNES = [
  { genre: 'fiche', libelle: 'Fiches individuelles', message: 'fiches individuelles' },
  { genre: 'liste', libelle: 'États récapitulatifs & tableaux', message: 'états récapitulatifs' },
  { genre: 'vierge', libelle: 'Fiches vierges terrain (PDF)', message: 'fiches vierges' },
] as const;

export function CarteOrientation({ onMessage }: { readonly onMessage: (texte: string) => void }) {
  // Read afresh each time the settings screen opens.
  const [preferences, setPreferences] = useState(() => lirePreferencesOrientation());
  const changer = (genre: (typeof LIGNES)[number], orientation: Orientation) => {
    setPreferences(ecrireOrientation(genre.genre, orientation));
    onMessage(
      `Orientation des ${genre.message} enregistrée : ${orientation === 'landscape' ? 'Paysage' : 'Portrait'}.`,
    );
  };
  return (
    <section
      id="param-orientation"
      className="dorven-card dorven-parametres-section"
      data-testid="bloc-orientation-parametres"
      aria-labelledby="param-orientation-titre"
    >
      <h2 id="param-orientation-titre" className="dorven-parametres-titre">
        Orientation par défaut des impressions et exports PDF
      </h2>
      <p className="dorven-orientation-texte">
        Choisissez l'orientation mémorisée (Portrait ou Paysage) pour vos impressions directes et fichiers
        PDF. Vous pouvez aussi la modifier à tout moment juste avant d'imprimer ou d'exporter.
      </p>
      {LIGNES.map((ligne) => (
        <div key={ligne.genre} className="dorven-orientation-ligne">
          <strong>{ligne.libelle}</strong>
          <SelecteurOrientation
            valeur={preferences[ligne.genre]}
            genre={ligne.genre}
            prefixe={`param-orientation-${ligne.genre}`}
            onChange={(o) => changer(ligne, o)}
          />
        </div>
      ))}
      <div className="dorven-parametres-actions">
        <button
          type="button"
          className="dorven-btn"
          data-testid="btn-reset-orientation"
          onClick={() => {
            setPreferences(reinitialiserOrientations());
            onMessage(
              'Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).',
            );
          }}
        >
          Rétablir les recommandations (Portrait / Paysage)
        </button>
      </div>
    </section>
  );
}
