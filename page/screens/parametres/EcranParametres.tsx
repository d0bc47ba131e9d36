import { lazy, Suspense, useState } from 'react';
import { MESSAGE_STRUCTURE_ENREGISTREE, type Structure } from '../../engine/structure';
import { enregistrerStructure } from '../../engine/base/structure-stockee';
import { SectionSauvegarde, type SessionProprietaire } from '../securite';
import { FormulaireIdentite } from './FormulaireIdentite';
import { SectionAffichage } from './SectionAffichage';
import { SectionRappels } from '../semaine/SectionRappels';

interface Props {
  readonly session: SessionProprietaire;
  readonly structure: Structure;
  readonly telephone: boolean;
  /** Replaces the identity in use everywhere at once. */
  onStructure(structure: Structure): void;
  recompter(): void;
}

const CartesDocuments = lazy(() =>
  import('../documents/CartesDocuments').then((m) => ({ default: m.CartesDocuments })),
);

const SECTIONS = [
  ['parametres-identite', 'Identité'],
  ['param-visuels', 'Visuels A4'],
  ['param-orientation', 'Orientation'],
  ['parametres-affichage', 'Affichage'],
  ['parametres-rappels', 'Rappels'],
] as const;

/** The owner's settings: the organisation identity, form display, backups and example data. */
export function EcranParametres({ session, structure, telephone, onStructure, recompter }: Props) {
  const [message, setMessage] = useState('');
  const { compte, droits } = session;

  if (!droits.peutGererParametres) {
    return <p className="dorven-info">Votre rôle ne permet pas d'ouvrir les paramètres.</p>;
  }

  async function enregistrer(aStocker: Structure, texte = MESSAGE_STRUCTURE_ENREGISTREE) {
    try {
      onStructure(await enregistrerStructure(aStocker, compte.identifiant));
      setMessage(texte);
    } catch {
      setMessage(
        "L'identité n'a pas pu être enregistrée dans la base locale ; vos saisies restent affichées.",
      );
    }
  }

  return (
    <div className="dorven-parametres" data-testid="ecran-parametres">
      <nav className="dorven-parametres-liens dorven-phone-only" aria-label="Sections des paramètres">
        {SECTIONS.map(([id, libelle]) => (
          <button
            key={id}
            type="button"
            className="dorven-chip"
            onClick={() =>
              document.getElementById(id)?.scrollIntoView({ behavior: 'smooth', block: 'start' })
            }
          >
            {libelle}
          </button>
        ))}
      </nav>
      {message && (
        <p className="dorven-info dorven-parametres-message" role="status">
          <span>{message}</span>
          <button type="button" className="dorven-btn" onClick={() => setMessage('')}>
            Fermer
          </button>
        </p>
      )}
      <FormulaireIdentite
        structure={structure}
        onChange={onStructure}
        onEnregistrer={() => enregistrer(structure)}
      />
      <Suspense fallback={null}>
        <CartesDocuments structure={structure} onEnregistrer={enregistrer} onMessage={setMessage} />
      </Suspense>
      <SectionAffichage
        idCompte={compte.id}
        utilisateur={compte.identifiant}
        telephone={telephone}
        onMessage={setMessage}
        recompter={recompter}
        sauvegarde={
          <SectionSauvegarde
            session={session}
            structure={structure}
            onMessage={setMessage}
            onRestauration={(restauree) => {
              recompter();
              if (restauree) onStructure(restauree);
            }}
          />
        }
      />
      <SectionRappels />
    </div>
  );
}
