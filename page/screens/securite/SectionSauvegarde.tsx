import { useCallback, useRef, useState, type ChangeEvent } from 'react';
import { normaliserStructure, type Structure } from '../../engine/structure';
import { DialogueSauvegarde, type DemandeSauvegarde } from './DialogueSauvegarde';
import type { SessionProprietaire } from './PorteSecurite';

interface Props {
  session: SessionProprietaire;
  /** The identity in use, exported with the records. */
  structure: Structure;
  /** Shows a text in the settings screen's message area. */
  onMessage(message: string): void;
  /**
   * After a restore: the records changed (recount them), and when the backup carried an identity, the one to
   * use from now on, already laid over the defaults.
   */
  onRestauration(structure: Structure | null): void;
}

/**
 * The settings' two backup buttons and their dialog. The backup is the owner's alone: another role gets no
 * buttons even if the settings were shown to it.
 */
export function SectionSauvegarde({ session, structure, onMessage, onRestauration }: Props) {
  const [demande, setDemande] = useState<DemandeSauvegarde | null>(null);
  const choixFichier = useRef<HTMLInputElement>(null);
  const fermer = useCallback(() => setDemande(null), []);

  if (!session.droits.peutGererParametres) return null;

  async function fichierChoisi(e: ChangeEvent<HTMLInputElement>) {
    const fichier = e.target.files?.[0];
    // Reset at once, so choosing the same file again still counts as a choice.
    e.target.value = '';
    if (!fichier) return;
    try {
      setDemande({ mode: 'import', texteFichier: await fichier.text() });
    } catch {
      onMessage(`Lecture du fichier « ${fichier.name} » impossible.`);
    }
  }

  return (
    <>
      <button
        type="button"
        className="dorven-btn primaire"
        data-testid="btn-exporter-sauvegarde"
        onClick={() => setDemande({ mode: 'export' })}
      >
        <img className="dorven-icon" src="./icones/exporter.svg" alt="" /> Exporter sauvegarde AES-256-GCM
      </button>
      <button
        type="button"
        className="dorven-btn"
        data-testid="btn-restaurer-sauvegarde"
        onClick={() => choixFichier.current?.click()}
      >
        <img className="dorven-icon" src="./icones/importer.svg" alt="" /> Restaurer sauvegarde
      </button>
      <input
        ref={choixFichier}
        type="file"
        accept="application/json,.json"
        hidden
        data-testid="fichier-restaurer-sauvegarde"
        onChange={fichierChoisi}
      />
      {demande && (
        <DialogueSauvegarde
          demande={demande}
          structure={structure}
          utilisateur={session.compte.identifiant}
          onFermer={fermer}
          onExporte={(message) => {
            setDemande(null);
            onMessage(message);
          }}
          onRestaure={(message, restauree) => {
            setDemande(null);
            onRestauration(restauree ? normaliserStructure(restauree) : null);
            onMessage(message);
          }}
        />
      )}
    </>
  );
}
