// In-page part of the collaborator benchmark: the login's secret hash with and without Web Crypto, and the
// reading of a large snapshot answer laid over an offline queue.
import {
  ITERATIONS_SECRET,
  hacherPlusieurs,
  hacherSecret,
  nouveauSel,
  subtileDisponible,
} from '../../page/security/hachage-secret';
import type { ClientLan } from '../../page/team/collaborateur/client-lan';
import { corpsConnexion } from '../../page/team/collaborateur/connexion';
import { SessionCollaborateur } from '../../page/team/collaborateur/session';
import { superposerFile, type TablesRecues } from '../../page/team/collaborateur/file-hors-ligne';
import { structureParDefaut } from '../../page/engine/structure';

/** Runs `travail` while counting the frames drawn meanwhile and the longest gap between two of them. */
async function avecImages(travail: () => Promise<unknown>) {
  let images = 0;
  let derniere = performance.now();
  let ecartMax = 0;
  let actif = true;
  const image = (t: number) => {
    images++;
    ecartMax = Math.max(ecartMax, t - derniere);
    derniere = t;
    if (actif) requestAnimationFrame(image);
  };
  requestAnimationFrame(image);
  const debut = performance.now();
  await travail();
  const duree = performance.now() - debut;
  actif = false;
  return { duree, images, ecartMax };
}

const SAISIE = {
  identifiant: 'gest1',
  motDePasse: 'initial1',
  pin: '111111',
  nouveauMdp: 'nouveau1',
  nouveauMdpConfirmation: 'nouveau1',
  nouveauPin: '222222',
  nouveauPinConfirmation: '222222',
};

const TABLES = [
  'matieres_programme',
  'planning_revisions',
  'annales_bacs_blancs',
  'epreuves_dossier_bac',
  'budget_bac',
];

function snapshot(n: number): string {
  const tables: Record<string, unknown[]> = Object.fromEntries(TABLES.map((t) => [t, []]));
  for (let i = 0; i < n; i++) {
    tables[TABLES[i % TABLES.length] ?? 'budget_bac']?.push({
      id: `id-${i}`,
      op_uuid: `op-${i}`,
      version_enregistrement: 1,
      cree_le: '2026-12-14T20:00:00.000Z',
      modifie_le: '2026-12-14T20:00:00.000Z',
      est_exemple: false,
      est_formation: false,
      designation: `Fiche numéro ${i} avec un libellé de taille ordinaire`,
      montant_mvt: i * 100,
      date_mvt: '14/12/2026',
      statut: 'Payé',
    });
  }
  return JSON.stringify({ ok: true, revision: 1, structure: {}, compte: {}, tables, tombstones: [] });
}

Object.assign(window, {
  bancCollaborateur: {
    securise: () => subtileDisponible() !== null,
    async hacher(subtil: boolean): Promise<number> {
      const sel = nouveauSel();
      const debut = performance.now();
      await hacherSecret('123456', sel, ITERATIONS_SECRET, subtil ? subtileDisponible() : null);
      return performance.now() - debut;
    },
    /** The first access's login body: four 600,000-round hashes asked together, as the sign-in asks them. */
    premierAcces(subtil: boolean) {
      const compte = { selHex: nouveauSel(), aMotDePasse: true, premierAcces: true };
      const hacher = (secrets: readonly { secret: string; selHex: string }[]) =>
        hacherPlusieurs(secrets, ITERATIONS_SECRET, subtil ? subtileDisponible() : null);
      return avecImages(() => corpsConnexion(SAISIE, compte, '', 'banc', hacher, () => nouveauSel()));
    },
    /**
     * The offline queue: changes made while the owner's device is unreachable, over `nFiches` received records,
     * with the browser's real local storage. Times `parPalier` changes made with each of `paliers` already
     * queued; then, with the whole queue, a 4-second pass that finds the device still away, a pass that sends
     * one change before the device is lost again, and a changed snapshot with the whole queue laid over it.
     */
    async fileHorsLigne(nFiches: number, paliers: readonly number[], parPalier: number) {
      const tables = (JSON.parse(snapshot(nFiches)) as { tables: Record<string, unknown[]> }).tables;
      /** `accepter`: how many of the next changes the owner's device takes before it is out of reach again. */
      const etat = { enLigne: true, revision: 1, accepter: 0 };
      const compte = { id: 'gest1', identifiant: 'gest1', nom_complet: 'gest1', role: 'gestionnaire' };
      const injoignable = { genre: 'injoignable', message: '' } as const;
      const client: ClientLan = {
        rejoindreEquipe: async () => injoignable,
        lireSel: async () => injoignable,
        connexionCollaborateur: async () => injoignable,
        // A new answer object each time, as a changed snapshot read afresh would be.
        lireSnapshot: async () =>
          etat.enLigne
            ? {
                genre: 'tables',
                tables: { ...tables } as TablesRecues,
                structure: structureParDefaut(),
                compte,
                repere: { etag: null, texte: '' },
              }
            : injoignable,
        envoyerMutation: async () => {
          if (etat.accepter === 0) return { genre: 'hors_ligne' };
          etat.accepter -= 1;
          return { genre: 'acceptee', record: null };
        },
        deconnexionCollaborateur: async () => undefined,
      };
      const effacer = () => {
        for (let i = window.localStorage.length - 1; i >= 0; i--) {
          const cle = window.localStorage.key(i);
          if (cle?.startsWith('dorven-wifi-offline-queue')) window.localStorage.removeItem(cle);
        }
      };
      effacer();
      let n = 0;
      const session = new SessionCollaborateur({
        client,
        local: window.localStorage,
        session: window.sessionStorage,
        maintenant: () => Date.now(),
        nouvelUuid: () => `banc-${++n}`,
        tables: TABLES,
      });
      await session.connecte({ genre: 'connectee', jeton: 'jeton', compte, structure: structureParDefaut() });
      etat.enLigne = false;
      let i = 0;
      const changement = async () => {
        const debut = performance.now();
        await session.soumettreMutation({
          type: 'upsert',
          table: TABLES[i % TABLES.length] ?? 'budget_bac',
          record: {
            id: `id-${(i * 7) % nFiches}`,
            op_uuid: `op-file-${i}`,
            cree_le: '',
            modifie_le: '',
            est_formation: false,
            designation: `Changement hors ligne ${i}`,
            version_enregistrement: 2,
          },
          base_version: 1,
        });
        i++;
        return performance.now() - debut;
      };
      const tri = (v: number[]) => [...v].sort((a, b) => a - b);
      const parFile: { enFile: number; mediane: number; pire: number }[] = [];
      let total = 0;
      for (const palier of paliers) {
        while (session.lireEtat().file.length < palier) total += await changement();
        const durees: number[] = [];
        for (let k = 0; k < parPalier; k++) durees.push(await changement());
        total += durees.reduce((a, b) => a + b, 0);
        const t = tri(durees);
        parFile.push({ enFile: palier, mediane: t[t.length >> 1] ?? 0, pire: t[t.length - 1] ?? 0 });
      }
      const enFile = session.lireEtat().file.length;
      let debut = performance.now();
      await session.synchroniser();
      const passeHorsLigne = performance.now() - debut;
      etat.accepter = 1;
      debut = performance.now();
      await session.synchroniser();
      const passeUnEnvoi = performance.now() - debut;
      etat.enLigne = true;
      // Twice: the first lays a queue over the tables for the first time in the page, the second is warm.
      const nouveauSnapshot: number[] = [];
      for (const revision of [2, 3]) {
        etat.revision = revision;
        tables.budget_bac = [...(tables.budget_bac ?? [])];
        debut = performance.now();
        await session.rafraichirSnapshot();
        nouveauSnapshot.push(performance.now() - debut);
      }
      let octetsFile = 0;
      for (let k = 0; k < window.localStorage.length; k++) {
        const cle = window.localStorage.key(k);
        if (cle?.startsWith('dorven-wifi-offline-queue'))
          octetsFile += (window.localStorage.getItem(cle) ?? '').length;
      }
      effacer();
      return { parFile, total, enFile, passeHorsLigne, passeUnEnvoi, nouveauSnapshot, octetsFile };
    },
    async lire(n: number) {
      const texte = snapshot(n);
      const debut = performance.now();
      const reponse = (await new Response(texte).json()) as { tables: Record<string, never[]> };
      const lu = performance.now();
      const file = [{ op_uuid: 'q', type: 'delete' as const, table: 'budget_bac', id: 'id-4', cree_le: '' }];
      superposerFile(reponse.tables, file, TABLES);
      return { octets: new Blob([texte]).size, lecture: lu - debut, superposition: performance.now() - lu };
    },
  },
});
