import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { ChangeEvent, KeyboardEvent as ToucheReact, RefObject } from 'react';
import {
  JOURS_SEMAINE,
  NOMS_MOIS,
  anneesCalendrier,
  avancerDecennie,
  decalerJour,
  decalerMois,
  grilleMois,
  libelleJour,
  moisInitial,
  rangDansSemaine,
  reculerDecennie,
  type JourCalendrier,
} from '../../engine/calendrier';
import { joursDansMois } from '../../engine/dates';
import { formaterDate, isoVersDate, lireDate, validerDate } from '../../engine/dates';
import { EVENEMENT_RETOUR_CALENDRIER } from './calendrier-ouvert';

const ANNEES = anneesCalendrier();
// The stylesheet's phone width, below which the pop-over becomes a bottom sheet.
const LARGEUR_TELEPHONE_PX = 640;
const MARGE_BORD_PX = 8;

interface ProprietesCalendrier {
  valeur: string;
  aujourdhui: string;
  /** The field the pop-over belongs to: a press inside it does not close the pop-over. */
  champ: RefObject<HTMLElement | null>;
  /** A day chosen in the grid or in the platform picker, as "JJ/MM/AAAA". */
  onChoisir: (date: string) => void;
  onAujourdhui: () => void;
  onFermer: () => void;
}

type SelecteurDate = HTMLInputElement & { showPicker?: () => void };

function ouvrirSelecteurSysteme(entree: SelecteurDate | null): void {
  if (!entree) return;
  try {
    if (typeof entree.showPicker === 'function') {
      entree.showPicker();
      return;
    }
  } catch {
    // Some engines refuse the direct opening; a click opens the picker there.
  }
  entree.click();
}

/** The day reached first: the chosen one, else today, when in the month shown; else the 1st. */
function jourInitial(affiche: { mois: number; annee: number }, valeur: string, aujourdhui: string): number {
  for (const date of [lireDate(valeur), lireDate(aujourdhui)])
    if (date && date.mois === affiche.mois && date.annee === affiche.annee) return date.jour;
  return 1;
}

/** Month grid with decade, month and year shortcuts, shown under a date field. */
export function Calendrier({
  valeur,
  aujourdhui,
  champ,
  onChoisir,
  onAujourdhui,
  onFermer,
}: ProprietesCalendrier) {
  const [affiche, setAffiche] = useState(() => moisInitial(valeur, aujourdhui));
  // The one day of the grid reached by Tab; the arrows move it, and the focus with it.
  const [cible, setCible] = useState(() => jourInitial(affiche, valeur, aujourdhui));
  const focaliserCible = useRef(false);
  const [droite, setDroite] = useState(false);
  const panneau = useRef<HTMLDivElement>(null);
  const systeme = useRef<SelecteurDate>(null);
  const fermer = useRef(onFermer);
  useEffect(() => {
    fermer.current = onFermer;
  });

  useEffect(() => {
    // Escape belongs to the calendar while it is open: dialogs underneath must not see it.
    const touche = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopImmediatePropagation();
      fermer.current();
    };
    const pression = (e: PointerEvent) => {
      if (e.target instanceof Node && champ.current?.contains(e.target)) return;
      fermer.current();
    };
    const retour = () => fermer.current();
    window.addEventListener('keydown', touche, true);
    document.addEventListener('pointerdown', pression, true);
    window.addEventListener(EVENEMENT_RETOUR_CALENDRIER, retour);
    return () => {
      window.removeEventListener('keydown', touche, true);
      document.removeEventListener('pointerdown', pression, true);
      window.removeEventListener(EVENEMENT_RETOUR_CALENDRIER, retour);
    };
  }, [champ]);

  // The keyboard goes into the calendar, on the chosen day (else the first), and comes back to the calendar
  // button when it closes, unless the focus has meanwhile gone somewhere on purpose.
  useEffect(() => {
    const element = panneau.current;
    element?.querySelector<HTMLElement>('.dorven-cal-day[tabindex="0"]')?.focus({ preventScroll: true });
    const bouton = champ.current?.querySelector<HTMLElement>('.dorven-cal-btn');
    return () => {
      const actif = document.activeElement;
      if (actif && actif !== document.body && actif.isConnected) return;
      bouton?.focus({ preventScroll: true });
    };
  }, [champ]);

  useLayoutEffect(() => {
    const cadre = panneau.current?.getBoundingClientRect();
    if (cadre && cadre.right > window.innerWidth - MARGE_BORD_PX) setDroite(true);
    // On phones the pop-over is a sheet at the bottom of the window: a field it would cover is scrolled up
    // above it, so the student sees the date being chosen.
    const zone = champ.current?.getBoundingClientRect();
    if (cadre && zone && window.innerWidth < LARGEUR_TELEPHONE_PX && zone.bottom > cadre.top - MARGE_BORD_PX)
      window.scrollBy({ top: zone.bottom - cadre.top + MARGE_BORD_PX * 2, behavior: 'instant' });
  }, [champ]);

  const choisie = lireDate(valeur);
  const { mois, annee } = affiche;
  // Another month chosen with the lists keeps the day reached, or that month's last.
  const jourCible = Math.min(cible, joursDansMois(annee, mois));

  useEffect(() => {
    if (!focaliserCible.current) return;
    focaliserCible.current = false;
    panneau.current?.querySelector<HTMLElement>('.dorven-cal-day[tabindex="0"]')?.focus();
  }, [jourCible, mois, annee]);

  const aller = (suivant: JourCalendrier | null) => {
    if (!suivant) return;
    focaliserCible.current = true;
    setAffiche({ mois: suivant.mois, annee: suivant.annee });
    setCible(suivant.jour);
  };
  /** Arrows by day and week, Home and End to the week's ends, Page Up and Down by month (with Shift, year). */
  const toucheGrille = (e: ToucheReact<HTMLDivElement>) => {
    const ici: JourCalendrier = { jour: jourCible, mois, annee };
    const pas: Record<string, () => JourCalendrier | null> = {
      ArrowLeft: () => decalerJour(ici, -1),
      ArrowRight: () => decalerJour(ici, 1),
      ArrowUp: () => decalerJour(ici, -7),
      ArrowDown: () => decalerJour(ici, 7),
      Home: () => decalerJour(ici, -rangDansSemaine(ici)),
      End: () => decalerJour(ici, 6 - rangDansSemaine(ici)),
      PageUp: () => decalerMois(ici, e.shiftKey ? -12 : -1),
      PageDown: () => decalerMois(ici, e.shiftKey ? 12 : 1),
    };
    const deplacement = pas[e.key];
    if (!deplacement) return;
    e.preventDefault();
    aller(deplacement());
  };
  const estChoisi = (jour: number) =>
    choisie !== undefined && choisie.jour === jour && choisie.mois === mois && choisie.annee === annee;

  const changerSysteme = (e: ChangeEvent<HTMLInputElement>) => {
    if (e.target.value) onChoisir(isoVersDate(e.target.value));
  };

  return (
    <div
      ref={panneau}
      className={droite ? 'dorven-cal-pop droite' : 'dorven-cal-pop'}
      role="dialog"
      aria-label="Calendrier"
    >
      <div className="dorven-cal-top">
        <button
          type="button"
          title="Reculer de 10 ans"
          onClick={() => setAffiche({ mois, annee: reculerDecennie(annee) })}
        >
          -10a
        </button>
        <select
          aria-label="Mois"
          value={mois}
          onChange={(e) => setAffiche({ mois: Number(e.target.value), annee })}
        >
          {NOMS_MOIS.map((nom, i) => (
            <option key={nom} value={i + 1}>
              {nom}
            </option>
          ))}
        </select>
        <select
          className="dorven-cal-annee"
          aria-label="Année"
          value={annee}
          onChange={(e) => setAffiche({ mois, annee: Number(e.target.value) })}
        >
          {ANNEES.map((a) => (
            <option key={a} value={a}>
              {a}
            </option>
          ))}
        </select>
        <button
          type="button"
          title="Avancer de 10 ans"
          onClick={() => setAffiche({ mois, annee: avancerDecennie(annee) })}
        >
          +10a
        </button>
      </div>
      <div className="dorven-cal-grid" onKeyDown={toucheGrille}>
        {JOURS_SEMAINE.map((jour) => (
          <div key={jour} className="dorven-cal-wd" aria-hidden="true">
            {jour}
          </div>
        ))}
        {grilleMois(annee, mois).map((jour, i) =>
          jour === null ? (
            <div key={`vide-${i}`} className="dorven-cal-vide" />
          ) : (
            <button
              key={jour}
              type="button"
              className={estChoisi(jour) ? 'dorven-cal-day actif' : 'dorven-cal-day'}
              aria-pressed={estChoisi(jour)}
              aria-label={libelleJour({ jour, mois, annee })}
              tabIndex={jour === jourCible ? 0 : -1}
              onClick={() => onChoisir(formaterDate(jour, mois, annee))}
            >
              {jour}
            </button>
          ),
        )}
      </div>
      <div className="dorven-cal-foot">
        <button type="button" onClick={onAujourdhui}>
          Aujourd&apos;hui
        </button>
        <button
          type="button"
          title="Sélecteur système"
          onClick={() => ouvrirSelecteurSysteme(systeme.current)}
        >
          Système
        </button>
        <button type="button" onClick={onFermer}>
          Fermer
        </button>
      </div>
      <input
        ref={systeme}
        type="date"
        className="dorven-cal-systeme"
        tabIndex={-1}
        aria-hidden="true"
        defaultValue={validerDate(valeur).iso ?? ''}
        onChange={changerSysteme}
      />
    </div>
  );
}
