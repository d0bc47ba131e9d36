// "Ma semaine": Monday to Sunday of one week, with the revision sessions, the mock exams and the official
// exams of each day, the late sessions' one-click actions, and the week's revision time per subject. The
// records are those of the current mode, read and written like the registers'.
import { useEffect, useEffectEvent, useMemo, useState } from 'react';
import type { BaseFiches } from '../../engine/base-memoire';
import type { DroitsRole } from '../../engine/droits';
import type { EnvoyeurMutation } from '../../engine/stockage-fiche';
import type { Enregistrement } from '../../engine/types';
import { ajouterJours, cleJour, jourLocal, type Jour } from '../../objectif/dates-jour';
import { joursAvecElements, retardsAvant, type JourSemaine } from '../../semaine/elements-semaine';
import { minutesSemaine } from '../../semaine/minutes-semaine';
import { libelleSemaine, lireCleJour, lundiDe, nomJour } from '../../semaine/semaine';
import { useTelephone } from '../commun/appareil';
import { Icone } from '../commun/Icone';
import { ElementJour } from './ElementJour';
import { MinutesMatieres } from './MinutesMatieres';
import type { DemandeJourSemaine } from './ouverture-semaine';
import { useActionsSeance } from './use-actions-seance';
import { useTablesSemaine } from './use-tables-semaine';

interface Props {
  readonly utilisateur: string;
  readonly droits: DroitsRole;
  readonly formation: boolean;
  /** The day a clicked reminder asks for, shown even when another week is on screen. */
  readonly demande?: DemandeJourSemaine | undefined;
  /** The asked day is on screen: later openings start on today's week. */
  onDemandeMontree?(): void;
  readonly tablesExternes?: Readonly<Record<string, readonly Enregistrement[]>>;
  readonly envoyeur?: EnvoyeurMutation;
  readonly baseFormation?: BaseFiches;
  /** Changes once records were written elsewhere (changes pulled from collaborators). */
  readonly actualisation?: unknown;
  onDonneesModifiees(): void;
  /** Opens the revision register, where sessions are planned. */
  onPlanifier(): void;
}

/** Today first, then the rest of the week, then its days already gone. */
function ordreTelephone(jours: readonly JourSemaine[], cleAujourdhui: string): JourSemaine[] {
  const i = jours.findIndex((j) => j.cle === cleAujourdhui);
  return i < 0 ? [...jours] : [...jours.slice(i), ...jours.slice(0, i)];
}

export function EcranSemaine(props: Props) {
  const { droits, formation, demande } = props;
  const jourDemande = demande?.jour;
  const telephone = useTelephone();
  const aujourdhui = jourLocal(new Date());
  const cleAujourdhui = cleJour(aujourdhui);
  const jourLu = jourDemande ? lireCleJour(jourDemande) : undefined;
  const [lundi, setLundi] = useState<Jour>(() => lundiDe(jourLu ?? aujourdhui));
  // A reminder clicked while the screen is open moves it to that reminder's week.
  const [demandeAppliquee, setDemandeAppliquee] = useState(demande);
  if (demande !== demandeAppliquee) {
    setDemandeAppliquee(demande);
    if (jourLu) setLundi(lundiDe(jourLu));
  }
  const lecture = useTablesSemaine(formation, props.tablesExternes, props.baseFormation, props.actualisation);
  const actions = useActionsSeance({
    utilisateur: props.utilisateur,
    droits,
    formation,
    ...(props.envoyeur ? { envoyeur: props.envoyeur } : {}),
    ...(props.baseFormation && formation ? { base: props.baseFormation } : {}),
    apres: async () => {
      await lecture.relire();
      props.onDonneesModifiees();
    },
  });
  const { tables } = lecture;
  const jours = useMemo(
    () => (tables ? joursAvecElements(tables, lundi, aujourdhui) : null),
    // `aujourdhui` is a new object at each render; its key is what matters.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [tables, lundi, cleAujourdhui],
  );
  const minutes = useMemo(() => (tables && jours ? minutesSemaine(tables, jours) : null), [tables, jours]);
  // The dashboard counts every late session: those of earlier weeks are named here, with the way to them.
  const anterieurs = useMemo(
    () => (tables ? retardsAvant(tables, lundi, aujourdhui) : null),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [tables, lundi, cleAujourdhui],
  );

  // A clicked reminder brings its day into view once the week is drawn, once.
  const demandeMontree = useEffectEvent(() => props.onDemandeMontree?.());
  useEffect(() => {
    if (!demande || !jours) return;
    const bloc = document.getElementById(`semaine-jour-${demande.jour}`);
    if (!bloc) return;
    bloc.scrollIntoView({ block: 'start' });
    bloc.focus({ preventScroll: true });
    demandeMontree();
  }, [demande, jours]);

  const affiches = jours ? (telephone ? ordreTelephone(jours, cleAujourdhui) : jours) : [];
  const vide = jours !== null && jours.every((j) => j.elements.length === 0);
  const retards = jours ? jours.flatMap((j) => j.elements).filter((e) => e.enRetard).length : 0;

  return (
    <section className="dorven-semaine" data-testid="ecran-semaine" aria-labelledby="semaine-titre">
      <header className="dorven-objectif-entete">
        <div>
          <h2 id="semaine-titre">Ma semaine</h2>
          <p className="dorven-objectif-sous-titre" data-testid="semaine-libelle" aria-live="polite">
            {libelleSemaine(lundi)}
          </p>
        </div>
        <div className="dorven-semaine-navigation" role="group" aria-label="Changer de semaine">
          <button type="button" className="dorven-btn" onClick={() => setLundi(ajouterJours(lundi, -7))}>
            <Icone nom="chevron-gauche" />
            <span>Semaine précédente</span>
          </button>
          <button
            type="button"
            className="dorven-btn"
            aria-pressed={cleJour(lundi) === cleJour(lundiDe(aujourdhui))}
            onClick={() => setLundi(lundiDe(aujourdhui))}
          >
            Aujourd&apos;hui
          </button>
          <button type="button" className="dorven-btn" onClick={() => setLundi(ajouterJours(lundi, 7))}>
            <span>Semaine suivante</span>
            <Icone nom="chevron-droite" />
          </button>
        </div>
      </header>
      {formation && (
        <p className="dorven-info">Mode formation : seules les fiches d&apos;entraînement sont affichées.</p>
      )}
      {(actions.message !== '' || lecture.echec) && (
        <div className="dorven-info" role="status">
          <span>{actions.message || 'Impossible de lire les registres.'}</span>
          {actions.message !== '' && (
            <button type="button" className="dorven-btn" onClick={actions.effacerMessage}>
              Fermer
            </button>
          )}
        </div>
      )}
      {!jours || !minutes ? (
        <div className="dorven-card">Chargement des données locales...</div>
      ) : (
        <>
          {retards > 0 && (
            <p className="dorven-semaine-alerte" data-testid="semaine-retards">
              <Icone nom="alerte" />
              {retards > 1
                ? `${retards} séances en retard cette semaine`
                : '1 séance en retard cette semaine'}
              {droits.peutEcrire ? ' : marquez-les faites ou reportez-les.' : '.'}
            </p>
          )}
          {anterieurs && anterieurs.plusAncien && (
            <p className="dorven-semaine-alerte" data-testid="semaine-retards-anterieurs">
              <Icone nom="alerte" />
              <span>
                {anterieurs.nombre > 1
                  ? `${anterieurs.nombre} séances en retard avant cette semaine`
                  : '1 séance en retard avant cette semaine'}
              </span>
              <button
                type="button"
                className="dorven-btn"
                onClick={() => anterieurs.plusAncien && setLundi(lundiDe(anterieurs.plusAncien))}
              >
                {anterieurs.nombre > 1 ? 'Voir la plus ancienne' : 'La voir'}
              </button>
            </p>
          )}
          {vide && (
            <div className="dorven-card dorven-semaine-rien" data-testid="semaine-vide">
              <p>
                {/* No-break spaces keep each guillemet with its words, as French typography wants. */}
                Rien de prévu cette semaine. Planifiez vos séances dans «&nbsp;Planning de révisions et
                fiches&nbsp;»&nbsp;: date, créneau (par exemple «&nbsp;16h30&nbsp;») et durée, et elles
                apparaîtront ici.
              </p>
              <button type="button" className="dorven-btn primaire" onClick={props.onPlanifier}>
                <Icone nom="ajouter" />
                Planifier une séance
              </button>
            </div>
          )}
          <div className="dorven-semaine-jours">
            {affiches.map((j) => (
              <section
                key={j.cle}
                id={`semaine-jour-${j.cle}`}
                className={`dorven-semaine-jour${j.cle === cleAujourdhui ? ' aujourdhui' : ''}${j.cle < cleAujourdhui ? ' passe' : ''}`}
                data-testid={`semaine-jour-${j.cle}`}
                aria-labelledby={`semaine-jour-titre-${j.cle}`}
                aria-current={j.cle === cleAujourdhui ? 'date' : undefined}
                tabIndex={-1}
              >
                <h3 id={`semaine-jour-titre-${j.cle}`}>
                  <span className="dorven-semaine-nom-jour">{nomJour(j.jour)}</span>
                  {j.cle === cleAujourdhui && <span className="dorven-badge">Aujourd&apos;hui</span>}
                </h3>
                {j.elements.length === 0 ? (
                  <p className="dorven-semaine-libre">Rien de prévu</p>
                ) : (
                  <ul>
                    {j.elements.map((e) => (
                      <ElementJour
                        key={`${e.table}-${e.id}`}
                        element={e}
                        actions={droits.peutEcrire}
                        occupe={actions.occupe !== null}
                        onAction={(action) => void actions.agir(action, e, aujourdhui)}
                      />
                    ))}
                  </ul>
                )}
              </section>
            ))}
          </div>
          <h3 className="dorven-objectif-section">Temps de révision de la semaine</h3>
          <MinutesMatieres minutes={minutes} />
        </>
      )}
    </section>
  );
}
