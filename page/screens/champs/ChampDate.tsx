import { useRef, useState } from 'react';
import type { ChangeEvent, TouchEvent } from 'react';
import {
  dateDuJour,
  estDoubleTouche,
  formaterSaisieDate,
  MESSAGE_DATE_OBLIGATOIRE,
  segmentDate,
  validerDate,
  validerDatePartielle,
} from '../../engine/dates';
import { Calendrier } from './Calendrier';

interface ProprietesChampDate {
  /** Element id of the input ("f-{cle}" in forms). */
  id: string;
  /** The full label, named by the calendar button. */
  libelle: string;
  /** The presented (shortened) label. */
  label: string;
  tooltip?: string;
  obligatoire?: boolean;
  valeur: string;
  onChange: (valeur: string) => void;
  /** The form's save-check message, shown when the field has no error of its own. */
  erreurExterne?: string;
  desactive?: boolean;
  maintenant?: () => Date;
}

const horloge = () => new Date();

/** Date input with typing aid, validation messages, segment selection and a calendar pop-over. */
export function ChampDate({
  id,
  libelle,
  label,
  tooltip,
  obligatoire = false,
  valeur,
  onChange,
  erreurExterne,
  desactive = false,
  maintenant = horloge,
}: ProprietesChampDate) {
  const [erreur, setErreur] = useState('');
  const [ouvert, setOuvert] = useState(false);
  const racine = useRef<HTMLDivElement>(null);
  const entree = useRef<HTMLInputElement>(null);
  const dernierCurseur = useRef(0);
  const derniereTouche = useRef<number | undefined>(undefined);

  const erreurAffichee = erreur || erreurExterne || '';
  const idErreur = `${id}-erreur`;

  const changer = (e: ChangeEvent<HTMLInputElement>) => {
    const texte = formaterSaisieDate(e.target.value);
    onChange(texte);
    setErreur(validerDatePartielle(texte, obligatoire).erreur ?? '');
  };

  const quitter = () => {
    if (valeur.trim() === '') setErreur(obligatoire ? MESSAGE_DATE_OBLIGATOIRE : '');
    else setErreur(validerDate(valeur).erreur ?? '');
  };

  const choisir = (date: string) => {
    onChange(date);
    setErreur(validerDate(date).erreur ?? '');
    setOuvert(false);
  };

  const selectionnerSegment = () => {
    const champ = entree.current;
    if (!champ) return;
    const [debut, fin] = segmentDate(dernierCurseur.current);
    champ.setSelectionRange(debut, Math.min(fin, champ.value.length));
  };

  // The caret of a single click or tap tells which segment a following double click or touch means.
  const noterCurseur = () => {
    const champ = entree.current;
    if (champ && champ.selectionStart === champ.selectionEnd)
      dernierCurseur.current = champ.selectionStart ?? 0;
  };

  const toucher = (e: TouchEvent<HTMLInputElement>) => {
    const fin = e.timeStamp;
    if (estDoubleTouche(derniereTouche.current, fin)) {
      e.preventDefault();
      selectionnerSegment();
      derniereTouche.current = undefined;
    } else {
      derniereTouche.current = fin;
    }
  };

  return (
    <div ref={racine} className="dorven-date-field">
      <label htmlFor={id} className="dorven-label" title={tooltip}>
        <span className="dorven-label-texte">{obligatoire ? `${label}\u00a0*` : label}</span>
      </label>
      <div className="dorven-date-row">
        <input
          ref={entree}
          id={id}
          className="dorven-input"
          type="text"
          inputMode="numeric"
          maxLength={10}
          placeholder="JJ/MM/AAAA"
          autoComplete="off"
          value={valeur}
          disabled={desactive}
          aria-invalid={erreurAffichee !== ''}
          aria-describedby={erreurAffichee ? idErreur : undefined}
          onChange={changer}
          onBlur={quitter}
          onClick={noterCurseur}
          onKeyUp={noterCurseur}
          onDoubleClick={selectionnerSegment}
          onTouchEnd={toucher}
        />
        <button
          type="button"
          className="dorven-cal-btn"
          title="Choisir dans le calendrier (sélection directe année / décennie)"
          aria-label={`Ouvrir le calendrier pour ${libelle}`}
          aria-expanded={ouvert}
          disabled={desactive}
          onClick={() => setOuvert((o) => !o)}
        >
          <img className="dorven-icon" src="./icones/calendrier.svg" alt="" />
        </button>
      </div>
      {ouvert && (
        <Calendrier
          valeur={valeur}
          aujourdhui={dateDuJour(maintenant())}
          champ={racine}
          onChoisir={choisir}
          onAujourdhui={() => {
            onChange(dateDuJour(maintenant()));
            setErreur('');
            setOuvert(false);
          }}
          onFermer={() => setOuvert(false)}
        />
      )}
      {erreurAffichee && (
        <div id={idErreur} className="dorven-field-error" role="alert">
          {erreurAffichee}
        </div>
      )}
    </div>
  );
}
