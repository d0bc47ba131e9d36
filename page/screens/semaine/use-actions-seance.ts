// "Fait" and "Reporter à demain" on a late session: the record is saved exactly as the record form would save
// it (same values, same base version, same write path), so the version, the journal and the collaborators'
// synchronisation follow, and a collaborator's action goes to the owner's device.
import { useMemo, useState } from 'react';
import type { BaseFiches } from '../../engine/base-memoire';
import { ecrivainFiches } from '../../engine/base/dependances-ecriture';
import { REFUS_MODIFICATION, type DroitsRole } from '../../engine/droits';
import { calculerValeurs, valeursEdition, versionDeBase } from '../../engine/formulaire-valeurs';
import { MESSAGE_NON_APPLIQUE, type EnvoyeurMutation } from '../../engine/stockage-fiche';
import type { Jour } from '../../objectif/dates-jour';
import { REGISTRE_REVISIONS, texteChamp } from '../../objectif/registres';
import { changementsAction, type ActionSeance } from '../../semaine/actions-seance';
import type { ElementSemaine } from '../../semaine/elements-semaine';

interface Options {
  readonly utilisateur: string;
  readonly droits: DroitsRole;
  readonly formation: boolean;
  readonly envoyeur?: EnvoyeurMutation;
  readonly base?: BaseFiches;
  /** After a successful write: read the tables again and tell the shell. */
  apres(): Promise<void>;
}

export function useActionsSeance(options: Options) {
  const { utilisateur, formation, envoyeur, base } = options;
  const [message, setMessage] = useState('');
  const [occupe, setOccupe] = useState<string | null>(null);
  const ecrivain = useMemo(
    () =>
      ecrivainFiches({
        utilisateur,
        formation,
        ...(envoyeur ? { envoyeur } : {}),
        ...(base ? { base } : {}),
      }),
    [utilisateur, formation, envoyeur, base],
  );

  async function agir(action: ActionSeance, element: ElementSemaine, aujourdhui: Jour) {
    if (occupe) return;
    if (!options.droits.peutEcrire) return setMessage(REFUS_MODIFICATION);
    const stocke = element.enregistrement;
    const changements = changementsAction(action, stocke, aujourdhui);
    if (!changements) return setMessage('Date de séance illisible : corrigez-la dans le planning.');
    const config = REGISTRE_REVISIONS;
    const creeLe = stocke['cree_le'];
    const valeurs = {
      ...calculerValeurs(config, { ...valeursEdition(config, stocke), ...changements }),
      est_exemple: false,
      id: element.id,
      ...(typeof creeLe === 'string' ? { cree_le: creeLe } : {}),
    };
    setOccupe(element.id);
    const resultat = await ecrivain.stocker(config.table, { valeurs, versionDeBase: versionDeBase(stocke) });
    setOccupe(null);
    if (!resultat.ok) return setMessage(resultat.message ?? MESSAGE_NON_APPLIQUE);
    const nom = element.matiere || element.reference;
    setMessage(
      resultat.message ??
        (action === 'fait'
          ? `Séance ${nom} marquée comme terminée.`
          : `Séance ${nom} reportée au ${texteChamp(changements, 'date_seance')}.`),
    );
    await options.apres();
  }

  return { message, effacerMessage: () => setMessage(''), occupe, agir };
}
