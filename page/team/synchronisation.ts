// The page's one owner-side sync, wired to the host bridge, the page database, the database's clock and the
// browser's timer. Screens and team operations call it through these functions.
import { contexteBase } from '../engine/base/base-dorven';
import {
  arreterServeurWifi,
  demarrerServeurWifi,
  etatServeurWifi,
  majSnapshotWifi,
  tirerMutationsWifi,
} from '../platform/commandes-hote';
import { hotePresent } from '../platform/hote';
import { baseSynchroStockee } from './base-synchro';
import { SynchroMaitre, type HoteSynchro } from './synchro-maitre';

export { lireTablesPubliables } from './base-synchro';
export { MESSAGE_SANS_HOTE, PERIODE_TIRAGE_MS, type EtatSynchro } from './synchro-maitre';

/** The host's LAN server commands through the command bridge. */
export const hotePage: HoteSynchro = {
  present: hotePresent,
  demarrer: demarrerServeurWifi,
  arreter: arreterServeurWifi,
  etat: etatServeurWifi,
  majSnapshot: majSnapshotWifi,
  tirer: tirerMutationsWifi,
};

const synchro = new SynchroMaitre({
  hote: hotePage,
  base: baseSynchroStockee(),
  maintenant: () => contexteBase().sources.maintenant(),
  repeter: (action, periodeMs) => {
    const id = setInterval(action, periodeMs);
    return () => clearInterval(id);
  },
});

export const ecouterSynchro = synchro.ecouter;
export const etatSynchro = synchro.lireEtat;
export const partageActif = synchro.partageActif;
export const chargerSynchro = synchro.charger;
export const publierSnapshot = synchro.publier;
export const basculerPartageWifi = synchro.basculerPartage;
export const tirerEtAppliquerMutations = synchro.tirerEtAppliquer;
export const definirInvitations = synchro.definirInvitations;
export const definirSessions = synchro.definirSessions;
export const ajouterConflits = synchro.ajouterConflits;
export const reporterConflits = synchro.reporterConflits;
export const ouvrirConflits = synchro.ouvrirConflits;
export const retirerPremierConflit = synchro.retirerPremierConflit;
