// Several accounts signing in from one browser: each one's queued changes, conflicts and refusals stay its
// own, including the answers that come back after their account signed out.
import { describe, expect, it } from 'vitest';
import { structureParDefaut } from '../../engine/structure';
import { stockageMemoire } from '../../platform/stockage-memoire';
import type { ReponseEnvoi } from './client-lan';
import { lireConflits } from './conflits-collaborateur';
import { lireFile, type OperationFile } from './file-hors-ligne';
import { SessionCollaborateur } from './session';
import { ACCEPTEE, fauxServeur, HORS_LIGNE, nouvelle, sessionConnectee } from './session-de-test';

describe('un navigateur partagé par deux comptes', () => {
  const tuteur2 = {
    genre: 'connectee',
    jeton: 'jeton2',
    compte: { id: 'c2', identifiant: 'tuteur2', nom_complet: 'Binta Tutrice', role: 'gestionnaire' },
    structure: structureParDefaut(),
  } as const;
  const changement = (id: string) => ({
    type: 'upsert' as const,
    table: 'budget_bac',
    record: nouvelle(id, `op-${id}`),
  });

  it("les changements en attente d'un compte ne partent, ne s'affichent et ne se comptent que sous ce compte", async () => {
    const { session, serveur, local } = await sessionConnectee([HORS_LIGNE, HORS_LIGNE]);
    serveur.etat.comptes.jeton2 = tuteur2.compte;
    await session.soumettreMutation(changement('du-tuteur1'));
    await session.deconnecter();
    await session.connecte(tuteur2);
    expect(session.lireEtat().file).toEqual([]);
    expect(session.lireEtat().tables.budget_bac?.map((e) => e.id)).toEqual(['b1']);
    await session.soumettreMutation(changement('du-tuteur2'));
    expect(lireFile(local).map((o) => [o.record?.id, o.compte])).toEqual([
      ['du-tuteur1', 'c1'],
      ['du-tuteur2', 'c2'],
    ]);
    serveur.envoyees.length = 0;
    await session.viderFileHorsLigne();
    expect(serveur.envoyees.map((e) => e.operation.record?.id)).toEqual(['du-tuteur2']);
    // The first account's change is still stored, and goes out under its own session.
    expect(lireFile(local).map((o) => [o.record?.id, o.compte])).toEqual([['du-tuteur1', 'c1']]);
    await session.deconnecter();
    await session.connecte({ ...tuteur2, jeton: 'jeton', compte: { ...tuteur2.compte, id: 'c1' } });
    await session.viderFileHorsLigne();
    expect(serveur.envoyees.map((e) => e.operation.record?.id)).toEqual(['du-tuteur2', 'du-tuteur1']);
    expect(lireFile(local)).toEqual([]);
  });

  it("les conflits et les refus d'un compte restent à ce compte, montrés à son retour", async () => {
    const distant = { ...nouvelle('b1', 'op-maitre'), version_enregistrement: 5 };
    const { session, serveur, local } = await sessionConnectee([
      { genre: 'conflit', distant, message: 'Conflit de version.' },
      HORS_LIGNE,
      { genre: 'refusee', message: 'Action refusée pour votre rôle.' },
    ]);
    await session.soumettreMutation(changement('b1'));
    await session.soumettreMutation(changement('refusee'));
    await session.viderFileHorsLigne();
    expect(session.lireEtat()).toMatchObject({ dialogueConflits: true });
    expect(session.lireEtat().refusees).toHaveLength(1);
    await session.deconnecter();

    serveur.etat.comptes.jeton2 = tuteur2.compte;
    await session.connecte(tuteur2);
    expect(session.lireEtat()).toMatchObject({ conflits: [], dialogueConflits: false, refusees: [] });
    session.fermerRefus();
    await session.deconnecter();

    await session.connecte({ ...tuteur2, jeton: 'jeton', compte: { ...tuteur2.compte, id: 'c1' } });
    expect(session.lireEtat().conflits.map((c) => c.id)).toEqual(['b1']);
    expect(session.lireEtat().dialogueConflits).toBe(true);
    expect(session.lireEtat().refusees.map((r) => r.operation.record?.id)).toEqual(['refusee']);
    expect(local.getItem('dorven-wifi-conflits')).toContain('"compte":"c1"');
  });

  it('une file enregistrée avant la marque des comptes revient au premier compte connecté', async () => {
    const local = stockageMemoire({
      'dorven-wifi-offline-queue': JSON.stringify([
        { op_uuid: 'ancienne', type: 'delete', table: 'budget_bac', id: 'b1', cree_le: '' },
      ]),
    });
    const { session, serveur } = await sessionConnectee([], local);
    expect(session.lireEtat().file.map((o) => o.compte)).toEqual(['c1']);
    await session.viderFileHorsLigne();
    expect(serveur.envoyees.map((e) => e.operation.op_uuid)).toEqual(['ancienne']);
  });
});

/** The owner's device answers a 409 with its version `version` of record `id`. */
const conflitSur = (id: string, version: number, op: string): ReponseEnvoi => ({
  genre: 'conflit',
  distant: { ...nouvelle(id, op), version_enregistrement: version },
  message: 'C',
});

/** Two tabs of one browser over one storage, signed in: the first as c1, the second as `compte`. */
async function deuxOnglets(compte = 'c1', jeton = 'j1') {
  const local = stockageMemoire();
  const premier = onglet(local);
  const second = onglet(local);
  await premier.session.connecte(connexion('c1', 'j1'));
  await second.session.connecte(connexion(compte, jeton));
  return { local, premier, second };
}

/** A mutation answer held until the test gives it. */
function enAttente() {
  let donner!: (r: ReponseEnvoi) => void;
  const reponse = new Promise<ReponseEnvoi>((r) => (donner = r));
  return { reponse, donner };
}

const connexion = (id: string, jeton: string) =>
  ({
    genre: 'connectee',
    jeton,
    compte: { id, identifiant: `tuteur-${id}`, nom_complet: id, role: 'gestionnaire' },
    structure: structureParDefaut(),
  }) as const;

const changementDe = (id: string) => ({
  type: 'upsert' as const,
  table: 'budget_bac',
  record: nouvelle(id, `op-${id}`),
});

/** A tab of the browser over `local`: tokens j1 and j2 belong to accounts c1 and c2. */
function onglet(local: Storage) {
  const serveur = fauxServeur();
  serveur.etat.comptes.j1 = connexion('c1', 'j1').compte;
  serveur.etat.comptes.j2 = connexion('c2', 'j2').compte;
  const jetons: string[] = [];
  let suivante: Promise<ReponseEnvoi> | ReponseEnvoi = { genre: 'acceptee', record: null };
  serveur.client.envoyerMutation = async (jeton, operation, force) => {
    jetons.push(`${jeton}:${operation.record?.id ?? operation.id}`);
    serveur.envoyees.push({ operation, force });
    return suivante;
  };
  let n = 0;
  const session = new SessionCollaborateur({
    client: serveur.client,
    local,
    session: stockageMemoire(),
    maintenant: () => 1,
    nouvelUuid: () => `u${++n}`,
    tables: ['budget_bac'],
  });
  return {
    session,
    serveur,
    jetons,
    repondre: (r: Promise<ReponseEnvoi> | ReponseEnvoi) => {
      suivante = r;
    },
  };
}

describe('les réponses qui arrivent après la fin de leur session', () => {
  it("un changement en route quand son compte se déconnecte reste à ce compte et ne part qu'avec lui", async () => {
    const local = stockageMemoire();
    const { session, jetons, repondre } = onglet(local);
    await session.connecte(connexion('c1', 'j1'));
    const attente = enAttente();
    repondre(attente.reponse);
    const envoi = session.soumettreMutation(changementDe('de-c1'));
    await session.deconnecter();
    await session.connecte(connexion('c2', 'j2'));
    attente.donner(HORS_LIGNE);
    await envoi;
    expect(session.lireEtat().file).toEqual([]);
    expect(lireFile(local).map((o) => [o.record?.id, o.compte])).toEqual([['de-c1', 'c1']]);
    repondre(ACCEPTEE);
    await session.viderFileHorsLigne();
    await session.deconnecter();
    await session.connecte(connexion('c1', 'j1'));
    await session.viderFileHorsLigne();
    expect(jetons).toEqual(['j1:de-c1', 'j1:de-c1']);
  });

  it("une passe de la file en cours quand un autre compte se connecte : conflit gardé au premier, 401 tardif sans effet sur le second, reste de la file jamais envoyé avec l'ancien jeton", async () => {
    const local = stockageMemoire();
    const { session, jetons, repondre } = onglet(local);
    await session.connecte(connexion('c1', 'j1'));
    repondre(HORS_LIGNE);
    await session.soumettreMutation(changementDe('b1'));
    await session.soumettreMutation(changementDe('b2'));
    for (const tardive of [conflitSur('b1', 9, 'x'), { genre: 'revoque', message: '' }] as const) {
      const attente = enAttente();
      repondre(attente.reponse);
      const passe = session.viderFileHorsLigne();
      await session.deconnecter();
      await session.connecte(connexion('c2', 'j2'));
      attente.donner(tardive);
      await passe;
      expect(session.lireEtat()).toMatchObject({ jeton: 'j2', conflits: [], file: [] });
      expect(lireConflits(local).map((c) => c.compte)).toEqual(['c1']);
      await session.deconnecter();
      await session.connecte(connexion('c1', 'j1'));
    }
    // Queued twice, then one change per pass: b2 never followed b1 once the session had ended.
    expect(jetons).toEqual(['j1:b1', 'j1:b2', 'j1:b1', 'j1:b2']);
  });

  it.each([
    [
      'hors ligne',
      HORS_LIGNE,
      [
        ['op-c2', 'c2'],
        ['u1', 'c1'],
      ],
    ],
    ['acceptée', ACCEPTEE, [['op-c2', 'c2']]],
  ] as const)(
    'un choix « garder ma version » dont la réponse (%s) arrive après la révocation est tenu, et garde les changements des autres comptes',
    async (_cas, tardive, file) => {
      const autre: OperationFile = {
        op_uuid: 'op-c2',
        type: 'upsert',
        table: 'budget_bac',
        record: nouvelle('de-c2', 'op-c2'),
        cree_le: '',
        compte: 'c2',
      };
      const local = stockageMemoire({ 'dorven-wifi-offline-queue': JSON.stringify([autre]) });
      const { session, serveur, repondre } = onglet(local);
      await session.connecte(connexion('c1', 'j1'));
      repondre(conflitSur('b1', 5, 'm'));
      await session.soumettreMutation(changementDe('b1'));
      const [conflit] = session.lireEtat().conflits;
      const attente = enAttente();
      repondre(attente.reponse);
      const choix = session.resoudreConflit(conflit!, 'local');
      serveur.etat.snapshot = { genre: 'revoque', message: 'Révoquée' };
      await session.rafraichirSnapshot();
      attente.donner(tardive);
      await choix;
      // Settled all the same; a version not yet stored waits in its account's queue, forced.
      expect(lireFile(local).map((o) => [o.op_uuid, o.compte])).toEqual(file);
      expect(lireConflits(local)).toEqual([]);
    },
  );

  it("se connecter dans un onglet ouvert plus tôt garde ce qu'un autre onglet a stocké entre-temps", async () => {
    const local = stockageMemoire();
    const premier = onglet(local);
    const second = onglet(local);
    await second.session.connecte(connexion('c2', 'j2'));
    second.repondre(HORS_LIGNE);
    await second.session.soumettreMutation(changementDe('de-c2'));
    second.repondre(conflitSur('k', 4, 'm'));
    await second.session.soumettreMutation(changementDe('k'));
    await premier.session.connecte(connexion('c1', 'j1'));
    expect(premier.session.lireEtat()).toMatchObject({ file: [], conflits: [] });
    expect(lireFile(local).map((o) => o.op_uuid)).toEqual(['op-de-c2']);
    expect(lireConflits(local).map((c) => c.compte)).toEqual(['c2']);
  });

  it("un onglet resté sur l'écran de connexion ne fait pas revenir ce qu'un autre onglet a envoyé et tranché", async () => {
    const local = stockageMemoire();
    const second = onglet(local);
    await second.session.connecte(connexion('c2', 'j2'));
    second.repondre(HORS_LIGNE);
    await second.session.soumettreMutation(changementDe('x'));
    second.repondre(conflitSur('k', 4, 'm'));
    await second.session.soumettreMutation(changementDe('k'));
    const premier = onglet(local);
    second.repondre(ACCEPTEE);
    await second.session.viderFileHorsLigne();
    await second.session.resoudreConflit(second.session.lireEtat().conflits[0]!, 'distant');
    await premier.session.connecte(connexion('c1', 'j1'));
    expect(lireFile(local)).toEqual([]);
    expect(lireConflits(local)).toEqual([]);
  });
});

describe('deux onglets connectés en même temps', () => {
  const FILE = 'dorven-wifi-offline-queue';

  it.each([
    ['sous le même compte', 'c1', 'j1'],
    ['sous deux comptes', 'c2', 'j2'],
  ] as const)(
    '%s : chacun suit ce que l’autre stocke, et aucune écriture n’efface celles de l’autre',
    async (_cas, compte, jeton) => {
      const { local, premier, second } = await deuxOnglets(compte, jeton);
      premier.repondre(HORS_LIGNE);
      second.repondre(HORS_LIGNE);
      // Each write is followed by the other tab's storage event, as the browser sends it.
      await premier.session.soumettreMutation(changementDe('du-premier'));
      second.session.stockageModifie(FILE);
      await second.session.soumettreMutation(changementDe('du-second'));
      premier.session.stockageModifie(FILE);
      expect(lireFile(local).map((o) => o.record?.id)).toEqual(['du-premier', 'du-second']);
      // Each shows its own account's changes only.
      const siennes = (o: { session: SessionCollaborateur }) =>
        o.session.lireEtat().file.map((e) => e.record?.id);
      expect(siennes(premier)).toEqual(compte === 'c1' ? ['du-premier', 'du-second'] : ['du-premier']);
      expect(siennes(second)).toEqual(compte === 'c1' ? ['du-premier', 'du-second'] : ['du-second']);

      // Sent by one tab, gone from the other's queue once it follows.
      premier.repondre(ACCEPTEE);
      await premier.session.viderFileHorsLigne();
      second.session.stockageModifie(FILE);
      expect(lireFile(local).map((o) => o.record?.id)).toEqual(compte === 'c1' ? [] : ['du-second']);
      expect(siennes(second)).toEqual(compte === 'c1' ? [] : ['du-second']);
    },
  );

  it('un conflit suivi depuis un autre onglet garde son objet, que le dialogue tranche', async () => {
    const { premier, second } = await deuxOnglets();
    premier.repondre(conflitSur('k', 4, 'm'));
    await premier.session.soumettreMutation(changementDe('k'));
    const [affiche] = premier.session.lireEtat().conflits;
    second.session.stockageModifie('dorven-wifi-conflits');
    expect(second.session.lireEtat().conflits).toHaveLength(1);
    premier.session.stockageModifie('dorven-wifi-conflits');
    expect(premier.session.lireEtat().conflits[0]).toBe(affiche);
    await premier.session.resoudreConflit(affiche!, 'distant');
    second.session.stockageModifie('dorven-wifi-conflits');
    expect(second.session.lireEtat().conflits).toEqual([]);
  });

  it('un conflit plus récent sur la même fiche, venu de l’autre onglet, remplace l’ancien', async () => {
    const { premier, second } = await deuxOnglets();
    premier.repondre(conflitSur('k', 4, 'm4'));
    await premier.session.soumettreMutation(changementDe('k'));
    second.session.stockageModifie('dorven-wifi-conflits');
    second.repondre(conflitSur('k', 7, 'm7'));
    await second.session.soumettreMutation({ ...changementDe('k'), record: nouvelle('k', 'op-k2') });
    premier.session.stockageModifie('dorven-wifi-conflits');
    const [montre] = premier.session.lireEtat().conflits;
    expect([montre?.distant.version_enregistrement, montre?.local.op_uuid]).toEqual([7, 'op-k2']);
  });

  it('un changement envoyé par l’autre onglet reste affiché jusqu’à la relecture, qu’il demande', async () => {
    const { premier, second } = await deuxOnglets();
    premier.repondre(HORS_LIGNE);
    await premier.session.soumettreMutation(changementDe('nouvelle'));
    second.session.stockageModifie('dorven-wifi-offline-queue');
    expect(second.session.lireEtat().tables.budget_bac?.map((e) => e.id)).toEqual(['nouvelle', 'b1']);
    const tables = second.session.lireEtat().tables;
    // An unrelated key (a form's draft) changes nothing.
    const etat = second.session.lireEtat();
    second.session.stockageModifie('dorven-brouillon-fiche');
    expect(second.session.lireEtat()).toBe(etat);

    premier.repondre(ACCEPTEE);
    await premier.session.viderFileHorsLigne();
    let lectures = 0;
    const lire = second.serveur.client.lireSnapshot;
    second.serveur.client.lireSnapshot = (jeton, repere) => {
      lectures += 1;
      return lire(jeton, repere);
    };
    second.session.stockageModifie('dorven-wifi-offline-queue');
    expect(second.session.lireEtat()).toMatchObject({ file: [], tables });
    expect(lectures).toBe(1);
  });

  it("une passe de la file n'envoie pas ce que l'autre onglet a retiré de la file pendant elle", async () => {
    const { premier, second } = await deuxOnglets();
    premier.repondre(HORS_LIGNE);
    await premier.session.soumettreMutation(changementDe('a'));
    await premier.session.soumettreMutation(changementDe('b'));
    second.session.stockageModifie('dorven-wifi-offline-queue');
    const attente = enAttente();
    premier.repondre(attente.reponse);
    const passe = premier.session.viderFileHorsLigne();
    // Meanwhile the other tab sends the whole queue.
    second.repondre(ACCEPTEE);
    await second.session.viderFileHorsLigne();
    premier.session.stockageModifie('dorven-wifi-offline-queue');
    attente.donner(ACCEPTEE);
    await passe;
    expect(premier.jetons).toEqual(['j1:a', 'j1:b', 'j1:a']);
  });
});

describe('un stockage plein', () => {
  /** Local storage that refuses every write under `cles`. */
  function plein(cles: readonly string[], contenu: Record<string, string> = {}): Storage {
    const base = stockageMemoire(contenu);
    return {
      getItem: (k: string) => base.getItem(k),
      removeItem: (k: string) => base.removeItem(k),
      setItem: (k: string, v: string) => {
        if (cles.includes(k)) throw new DOMException('plein', 'QuotaExceededError');
        base.setItem(k, v);
      },
    } as unknown as Storage;
  }

  it("une file d'avant les marques prise par un compte sans pouvoir l'écrire reste à ce compte", async () => {
    const local = plein(['dorven-wifi-offline-queue'], {
      'dorven-wifi-offline-queue': JSON.stringify([
        { op_uuid: 'ancienne', type: 'delete', table: 'budget_bac', id: 'b1', cree_le: '' },
      ]),
    });
    const { session } = onglet(local);
    await session.connecte(connexion('c1', 'j1'));
    expect(session.lireEtat().file.map((o) => o.compte)).toEqual(['c1']);
    await session.deconnecter();
    await session.connecte(connexion('c2', 'j2'));
    expect(session.lireEtat().file).toEqual([]);
  });

  it('un conflit que le stockage refuse laisse son changement en file, renvoyé au passage suivant', async () => {
    const local = plein(['dorven-wifi-conflits']);
    const { session, repondre, jetons } = onglet(local);
    await session.connecte(connexion('c1', 'j1'));
    repondre(HORS_LIGNE);
    await session.soumettreMutation(changementDe('b1'));
    repondre(conflitSur('b1', 5, 'm'));
    await session.viderFileHorsLigne();
    expect(session.lireEtat().conflits).toHaveLength(1);
    expect(lireFile(local).map((o) => o.record?.id)).toEqual(['b1']);
    await session.viderFileHorsLigne();
    expect(jetons).toEqual(['j1:b1', 'j1:b1', 'j1:b1']);
    // Met again, the same record's conflict is shown once.
    expect(session.lireEtat().conflits).toHaveLength(1);
  });
});
