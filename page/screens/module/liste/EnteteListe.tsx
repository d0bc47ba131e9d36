// Header of the list view: the module's name, the row count and the tools (inline, or in a drawer on phones).
import { Fragment, useEffect, useRef, useState, type ReactNode } from 'react';
import { Icone } from '../../commun/Icone';

export interface OutilListe {
  readonly id: string;
  readonly libelle: string;
  readonly onChoisir: () => void;
  readonly actif?: boolean;
  readonly desactive?: boolean;
  readonly icone?: string;
  readonly testId?: string;
  /**
   * A control of its own (the orientation radios) drawn instead of a button; given as a function, it receives
   * what closes the phone drawer once the control has been used.
   */
  readonly element?: ReactNode | ((fermerTiroir: () => void) => ReactNode);
}

interface ProprietesEntete {
  readonly nom: string;
  readonly compteur: string;
  readonly outils: readonly OutilListe[];
  readonly telephone: boolean;
}

export function EnteteListe({ nom, compteur, outils, telephone }: ProprietesEntete) {
  const [tiroir, setTiroir] = useState(false);
  const tiroirOuvert = telephone && tiroir;
  const bascule = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (!tiroirOuvert) return undefined;
    // The application's back action closes the drawer first.
    const retour = (evenement: Event) => {
      if (evenement.defaultPrevented) return;
      evenement.preventDefault();
      setTiroir(false);
    };
    // Escape closes it too, and the keyboard goes back to its toggle.
    const touche = (evenement: KeyboardEvent) => {
      if (evenement.key !== 'Escape') return;
      evenement.preventDefault();
      setTiroir(false);
      bascule.current?.focus();
    };
    window.addEventListener('dorven-back-module', retour);
    document.addEventListener('keydown', touche);
    return () => {
      window.removeEventListener('dorven-back-module', retour);
      document.removeEventListener('keydown', touche);
    };
  }, [tiroirOuvert]);

  const boutons = outils.map((outil) =>
    outil.element ? (
      <Fragment key={outil.id}>
        {typeof outil.element === 'function' ? outil.element(() => setTiroir(false)) : outil.element}
      </Fragment>
    ) : (
      <button
        key={outil.id}
        type="button"
        className={`dorven-btn${outil.actif ? ' actif' : ''}`}
        aria-pressed={outil.actif}
        disabled={outil.desactive}
        data-testid={outil.testId}
        onClick={() => {
          setTiroir(false);
          outil.onChoisir();
        }}
      >
        {outil.icone && <Icone nom={outil.icone} taille={18} />}
        {outil.libelle}
      </button>
    ),
  );

  return (
    <header className="dorven-liste-entete">
      <div className="dorven-liste-titre">
        <h2>{nom}</h2>
        <p className="dorven-liste-compteur" data-testid="liste-compteur">
          {compteur}
        </p>
      </div>
      {telephone ? (
        <div className="dorven-liste-outils-mobile">
          <button
            ref={bascule}
            type="button"
            className="dorven-btn"
            aria-expanded={tiroirOuvert}
            onClick={() => setTiroir((ouvert) => !ouvert)}
          >
            {tiroirOuvert ? 'Outils ▴' : 'Outils ▾'}
          </button>
          {tiroirOuvert && <div className="dorven-liste-tiroir">{boutons}</div>}
        </div>
      ) : (
        <div className="dorven-liste-outils">{boutons}</div>
      )}
    </header>
  );
}
