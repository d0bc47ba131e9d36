import { describe, expect, it } from 'vitest';
import { stockageMemoire } from '../../platform/stockage-memoire';
import { clientLan, type ReponseEnvoi } from './client-lan';
import type { OperationFile } from './file-hors-ligne';
import { messageRefus } from './etat-collaborateur';
import { lireFile } from './file-hors-ligne';
import { SessionCollaborateur } from './session';
import { ACCEPTEE, HORS_LIGNE, nouvelle, sessionConnectee } from './session-de-test';

/** The owner's HTTP answer as the collaborator's client reads it. */
function reponseLue(statut: number, corps: unknown): Promise<ReponseEnvoi> {
  const client = clientLan(async () => new Response(JSON.stringify(corps), { status: statut }));
  const operation: OperationFile = {
    op_uuid: 'o',
    type: 'delete',
    table: 'budget_bac',
    id: 'b1',
    cree_le: '',
  };
  return client.envoyerMutation('jeton', operation, false);
}

const EN_FILE = (operations: readonly OperationFile[]) =>
  stockageMemoire({ ['dorven-wifi-offline-queue']: JSON.stringify(operations) });

const ECRITURE: OperationFile = {
  op_uuid: 'o-n1',
  type: 'upsert',
  table: 'budget_bac',
  record: { ...nouvelle('n1', 'o-n1'), reference_mvt: 'CAI-2027-001', designation: 'Annales 2026 de maths' },
  cree_le: '',
};
const SUPPRESSION: OperationFile = {
  op_uuid: 'o-d',
  type: 'delete',
  table: 'budget_bac',
  id: 'b1',
  cree_le: '',
};

describe("les changements en file que l'appareil maître refuse pour de bon", () => {
  const CURRENT = { id: 'b1', op_uuid: 'x', cree_le: '', modifie_le: '', version_enregistrement: 4 };
  it.each([
    [
      'champ invalide (400)',
      ECRITURE,
      400,
      { ok: false, erreur: 'Numéro de version de départ invalide : un entier positif ou nul est attendu.' },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Numéro de version de départ invalide : un entier positif ou nul est attendu.).",
    ],
    [
      'rôle (403)',
      SUPPRESSION,
      403,
      { ok: false, erreur: 'Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.' },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — b1 (suppression) (Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.).",
    ],
    [
      'rôle sans raison donnée (403)',
      ECRITURE,
      403,
      {},
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Action refusée pour votre rôle.).",
    ],
    [
      'trop volumineuse (413)',
      ECRITURE,
      413,
      { ok: false, erreur: 'Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.' },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.).",
    ],
    [
      'conflit sans la version du maître (409)',
      ECRITURE,
      409,
      { ok: false, conflit: true, erreur: 'Conflit de version : cette fiche a été modifiée ailleurs.' },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Conflit de version : cette fiche a été modifiée ailleurs.).",
    ],
    [
      'conflit sur une suppression (409)',
      SUPPRESSION,
      409,
      { ok: false, conflit: true, current: CURRENT },
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Budget Bac · Fiche Opération budget Bac — b1 (suppression) (Conflit de version.).",
    ],
  ])(
    '%s : retirée de la file, gardée avec son contenu et annoncée',
    async (_cas, operation, statut, corps, message) => {
      const local = EN_FILE([operation]);
      const { session } = await sessionConnectee([await reponseLue(statut, corps)], local);
      await session.viderFileHorsLigne();
      const etat = session.lireEtat();
      expect(etat.file).toEqual([]);
      expect(lireFile(local)).toEqual([]);
      expect(etat.conflits).toEqual([]);
      // Kept as queued: with the mark of the account that made it.
      expect(etat.refusees.map((r) => r.operation)).toEqual([{ ...operation, compte: 'c1' }]);
      expect(messageAffiche(session)).toBe(message);
      // Closing the browser before reading it loses nothing.
      const apres = sessionSur(local);
      expect(messageAffiche(apres)).toBe(message);
      expect(apres.lireEtat().refusees.map((r) => r.operation)).toEqual([{ ...operation, compte: 'c1' }]);
    },
  );

  it('plusieurs refus dans une passe sont annoncés ensemble, dans l’ordre, avec les pris et ceux restés en file', async () => {
    const local = EN_FILE([
      ECRITURE,
      { ...ECRITURE, op_uuid: 'o-n2', record: nouvelle('n2', 'o-n2') },
      SUPPRESSION,
      { ...ECRITURE, op_uuid: 'o-n3', record: nouvelle('n3', 'o-n3') },
    ]);
    const { session } = await sessionConnectee(
      [
        { genre: 'refusee', message: 'Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.' },
        ACCEPTEE,
        {
          genre: 'refusee',
          message: 'Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.',
        },
        HORS_LIGNE,
        { genre: 'refusee', message: 'Enregistrement manquant.' },
      ],
      local,
    );
    await session.viderFileHorsLigne();
    expect(session.lireEtat().file.map((o) => o.op_uuid)).toEqual(['o-n3']);
    expect(messageAffiche(session)).toBe(
      "2 modifications en attente refusées par l'appareil maître et retirées de la file : Budget Bac · Fiche Opération budget Bac — CAI-2027-001 (Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.) ; Budget Bac · Fiche Opération budget Bac — b1 (suppression) (Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.).",
    );

    // A later pass adds its refusals to the ones not yet closed.
    await session.synchroniser();
    expect(session.lireEtat().refusees.map((r) => r.operation.op_uuid)).toEqual(['o-n1', 'o-d', 'o-n3']);
    expect(messageAffiche(session)).toMatch(
      /^3 modifications en attente refusées .* \(Enregistrement manquant\.\)\.$/,
    );
  });

  it('fermer le message laisse partir les refus, dans la page et dans le stockage', async () => {
    const local = EN_FILE([ECRITURE]);
    const { session } = await sessionConnectee(
      [{ genre: 'refusee', message: 'Enregistrement manquant.' }],
      local,
    );
    await session.viderFileHorsLigne();
    expect(local.getItem('dorven-wifi-refusees')).not.toBeNull();
    session.fermerRefus();
    expect(session.lireEtat().refusees).toEqual([]);
    expect(local.getItem('dorven-wifi-refusees')).toBeNull();
    expect(sessionSur(local).lireEtat().refusees).toEqual([]);
  });

  it('un refus que le stockage ne peut pas garder reste en file, montré, et repart au passage suivant', async () => {
    const local = EN_FILE([ECRITURE]);
    const setItem = local.setItem.bind(local);
    local.setItem = (cle, valeur) => {
      if (cle === 'dorven-wifi-refusees') throw new Error('QuotaExceededError');
      setItem(cle, valeur);
    };
    const { session } = await sessionConnectee(
      [{ genre: 'refusee', message: 'Fiche trop volumineuse.' }],
      local,
    );
    await session.viderFileHorsLigne();
    expect(lireFile(local).map((o) => o.op_uuid)).toEqual(['o-n1']);
    expect(session.lireEtat().refusees.map((r) => r.operation.op_uuid)).toEqual(['o-n1']);
  });

  it('les refus qu’un autre onglet a gardés restent, et fermer ne retire que ceux que la page montrait', async () => {
    const local = EN_FILE([ECRITURE]);
    const { session } = await sessionConnectee([{ genre: 'refusee', message: 'Table inconnue.' }], local);
    const parAutreOnglet = (motif: string, op_uuid: string) => {
      const deja: unknown[] = JSON.parse(local.getItem('dorven-wifi-refusees') ?? '[]');
      const refus = { operation: { ...SUPPRESSION, op_uuid }, libelle: 'Budget Bac · Fiche b1', motif };
      local.setItem('dorven-wifi-refusees', JSON.stringify([...deja, refus]));
    };
    parAutreOnglet('Enregistrement manquant.', 'o-autre-1');
    await session.viderFileHorsLigne();
    const stockes = () =>
      sessionSur(local)
        .lireEtat()
        .refusees.map((r) => r.motif);
    expect(stockes()).toEqual(['Enregistrement manquant.', 'Table inconnue.']);
    parAutreOnglet('Rôle insuffisant.', 'o-autre-2');
    session.fermerRefus();
    expect(stockes()).toEqual(['Rôle insuffisant.']);
  });

  it.each([
    ['un texte illisible', '{pas du json'],
    ['autre chose qu’une liste', '{"operation":{}}'],
    ['une entrée sans opération lisible', '[{"libelle":"x","motif":"y"},{"operation":{"type":"delete"}}]'],
  ])('des refus stockés illisibles (%s) comptent pour aucun', (_cas, texte) => {
    expect(sessionSur(stockageMemoire({ ['dorven-wifi-refusees']: texte })).lireEtat().refusees).toEqual([]);
  });
});

function messageAffiche(session: SessionCollaborateur): string {
  return messageRefus(session.lireEtat().refusees);
}

/** A new page over the same local storage, before any sign-in. */
function sessionSur(local: Storage): SessionCollaborateur {
  return new SessionCollaborateur({
    client: clientLan(async () => Response.error()),
    local,
    session: stockageMemoire(),
    maintenant: () => 0,
    nouvelUuid: () => 'u',
    tables: ['budget_bac'],
  });
}
