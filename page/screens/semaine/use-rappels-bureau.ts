// The desktop reminders' scheduler, on the owner's device: it reads the real records, shows the day's summary
// once at the first start of a day, and each session's reminder when its moment comes, through the host's
// notification command. Nothing runs without a host, while the switch is off, or in training mode.
import { useEffect } from 'react';
import { ecouterTablesModifiees } from '../../engine/base/cache-tables';
import { lireEnregistrements } from '../../engine/base/enregistrements';
import { ajouterJours, cleJour, jourLocal } from '../../objectif/dates-jour';
import type { TablesObjectif } from '../../objectif/registres';
import { hotePresent } from '../../platform/hote';
import { envoyerRappel } from '../../platform/commandes-hote';
import { rappelsAVenir, resumeDuJour, type Rappel } from '../../semaine/rappels';
import { EVENEMENT_REGLAGE_RAPPELS, enregistrerEnvoyes, lireEnvoyes, rappelsActifs } from './reglage-rappels';
import { TABLES_SEMAINE } from './use-tables-semaine';

/** The schedule is looked at again at least this often, so a sleeping machine or a day change is caught. */
const REVISION_MAX_MS = 15 * 60_000;
const DELAI_RELECTURE_MS = 500;

/**
 * The day's summary belongs to the start of the application: it is looked at once per page load (the first
 * plan made with the registers read), not again each time the records change, nor at midnight.
 */
let resumeExamine = false;

interface Options {
  /** False for a collaborator and in training mode. */
  readonly actif: boolean;
  /** Changes whenever the records may have changed. */
  readonly actualisation: unknown;
}

export function useRappelsBureau({ actif, actualisation }: Options): void {
  useEffect(() => {
    if (!actif || !hotePresent()) return undefined;
    let arrete = false;
    let tables: TablesObjectif | null = null;
    let minuterie: number | null = null;
    let relecture: number | null = null;

    const montrer = (rappel: Rappel) =>
      envoyerRappel({ cle: rappel.cle, titre: rappel.titre, corps: rappel.corps, jour: rappel.jour }).catch(
        () => undefined,
      );

    const planifier = () => {
      if (minuterie !== null) window.clearTimeout(minuterie);
      minuterie = null;
      if (arrete || !tables || !rappelsActifs()) return;
      const maintenant = new Date();
      const envoyes = lireEnvoyes();
      const dus: Rappel[] = [];
      const resume = resumeExamine ? undefined : resumeDuJour(tables, maintenant);
      resumeExamine = true;
      if (resume && !envoyes.has(resume.cle)) dus.push(resume);
      const aVenir = rappelsAVenir(tables, maintenant).filter((r) => !envoyes.has(r.cle));
      dus.push(...aVenir.filter((r) => r.instant <= maintenant.getTime()));
      for (const rappel of dus) {
        envoyes.set(rappel.cle, rappel.jour);
        void montrer(rappel);
      }
      if (dus.length > 0) enregistrerEnvoyes(envoyes, cleJour(ajouterJours(jourLocal(maintenant), -1)));
      const prochain = aVenir.find((r) => r.instant > maintenant.getTime());
      const delai = Math.min(REVISION_MAX_MS, prochain ? prochain.instant - maintenant.getTime() : Infinity);
      minuterie = window.setTimeout(planifier, Math.max(delai, 1000));
    };

    const relire = async () => {
      try {
        const lues = await Promise.all(
          TABLES_SEMAINE.map(async (t) => [t, await lireEnregistrements(t)] as const),
        );
        tables = Object.fromEntries(lues);
      } catch {
        // Unreadable registers give no reminder; the next commit tries again.
        return;
      }
      planifier();
    };

    void relire();
    const arreterEcoute = ecouterTablesModifiees((lues) => {
      if (relecture !== null || !lues.some((t) => TABLES_SEMAINE.includes(t))) return;
      relecture = window.setTimeout(() => {
        relecture = null;
        void relire();
      }, DELAI_RELECTURE_MS);
    });
    window.addEventListener(EVENEMENT_REGLAGE_RAPPELS, planifier);
    return () => {
      arrete = true;
      arreterEcoute();
      window.removeEventListener(EVENEMENT_REGLAGE_RAPPELS, planifier);
      if (minuterie !== null) window.clearTimeout(minuterie);
      if (relecture !== null) window.clearTimeout(relecture);
    };
  }, [actif, actualisation]);
}
