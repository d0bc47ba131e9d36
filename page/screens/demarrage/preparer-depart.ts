// Everything the first screen needs, gathered as the script starts so that screen is the first one drawn: no
// placeholder, no second render while the database opens. A collaborator's page keeps no database, so the mode
// is settled before anything is opened.
import { ouvrirBase } from '../../engine/base/base-dorven';
import { lireDepartLocal, type LectureDepart } from '../../security/demarrage';
import { hotePresent } from '../../platform/hote';
import {
  detecterModeCollaborateur,
  environnementNavigateur,
  type ModeCollaborateur,
} from '../../team/collaborateur/mode';
import { texteErreur } from '../../platform/lecture-externe';

export type DepartProprietaire =
  ({ readonly etat: 'pret' } & LectureDepart) | { readonly etat: 'echec'; readonly message: string };

export interface Depart {
  readonly mode: ModeCollaborateur;
  /** Absent on a collaborator's page. */
  readonly proprietaire: DepartProprietaire | null;
}

async function preparerProprietaire(): Promise<DepartProprietaire> {
  try {
    await ouvrirBase();
  } catch (erreur) {
    return { etat: 'echec', message: `Impossible d'ouvrir la base locale : ${texteErreur(erreur)}` };
  }
  try {
    return { etat: 'pret', ...(await lireDepartLocal()) };
  } catch (erreur) {
    return { etat: 'echec', message: `Impossible de lire les comptes locaux : ${texteErreur(erreur)}` };
  }
}

export async function preparerDepart(): Promise<Depart> {
  const mode = await detecterModeCollaborateur(environnementNavigateur(hotePresent()));
  return { mode, proprietaire: mode.estSecondaire ? null : await preparerProprietaire() };
}
