// A LAN server played in memory for the collaborator session's tests, answering with the client's parsed
// values, and a session signed in to it. Used by the `*.test.ts` suites of this folder only.
import { structureParDefaut } from '../../engine/structure';
import type { Enregistrement } from '../../engine/types';
import { stockageMemoire } from '../../platform/stockage-memoire';
import type { ClientLan, CompteCollaborateur, LectureSnapshot, ReponseEnvoi } from './client-lan';
import type { OperationFile } from './file-hors-ligne';
import { SessionCollaborateur } from './session';

export const ENVELOPPE = { op_uuid: 'op', cree_le: '', modifie_le: '', est_formation: false };

export const HORS_LIGNE: ReponseEnvoi = { genre: 'hors_ligne' };
export const ACCEPTEE: ReponseEnvoi = { genre: 'acceptee', record: null };

const COMPTE: CompteCollaborateur = {
  id: 'c1',
  identifiant: 'tuteur1',
  nom_complet: 'Awa Tuteur',
  role: 'gestionnaire',
};

export type Reponses = ReponseEnvoi | ((operation: OperationFile, force: boolean) => ReponseEnvoi);

/** Mutation answers are taken from a list, in order; then every change is accepted. */
export function fauxServeur(reponsesMutation: Reponses[] = []) {
  const tables: Record<string, Enregistrement[]> = {
    budget_bac: [{ ...ENVELOPPE, id: 'b1', libelle: 'Annales', version_enregistrement: 3 }],
  };
  const envoyees: { operation: OperationFile; force: boolean }[] = [];
  /**
   * `snapshot` null: the owner's tables are read, with the account the token belongs to (the first one by
   * default); otherwise that answer is given.
   */
  const etat = {
    snapshot: null as LectureSnapshot | null,
    deconnexions: 0,
    comptes: {} as Record<string, CompteCollaborateur>,
  };
  const client: ClientLan = {
    rejoindreEquipe: async () => ({ genre: 'injoignable', message: '' }),
    lireSel: async () => ({ genre: 'injoignable', message: '' }),
    connexionCollaborateur: async () => ({ genre: 'injoignable', message: '' }),
    lireSnapshot: async (jeton) =>
      etat.snapshot ?? {
        genre: 'tables',
        tables,
        structure: structureParDefaut(),
        compte: etat.comptes[jeton] ?? COMPTE,
        repere: { etag: null, texte: '' },
      },
    envoyerMutation: async (_jeton, operation, force) => {
      envoyees.push({ operation, force });
      const r = reponsesMutation.shift() ?? ACCEPTEE;
      return typeof r === 'function' ? r(operation, force) : r;
    },
    deconnexionCollaborateur: async () => {
      etat.deconnexions += 1;
    },
  };
  return { client, tables, envoyees, etat };
}

export async function sessionConnectee(reponses: Reponses[] = [], local = stockageMemoire()) {
  const serveur = fauxServeur(reponses);
  let horloge = 1_000_000;
  let n = 0;
  const stockageSession = stockageMemoire();
  const session = new SessionCollaborateur({
    client: serveur.client,
    local,
    session: stockageSession,
    maintenant: () => horloge,
    nouvelUuid: () => `uuid-${++n}`,
    tables: ['budget_bac'],
  });
  await session.connecte({
    genre: 'connectee',
    jeton: 'jeton',
    compte: { ...COMPTE, nom_complet: 'tuteur1' },
    structure: structureParDefaut(),
  });
  return {
    session,
    serveur,
    local,
    stockageSession,
    avancer: (ms: number) => {
      horloge += ms;
      return horloge;
    },
  };
}

export const nouvelle = (id: string, op: string): Enregistrement => ({
  ...ENVELOPPE,
  id,
  op_uuid: op,
  libelle: id,
  version_enregistrement: 1,
});
