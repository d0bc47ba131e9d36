import { describe, expect, it } from 'vitest';
import type { Enregistrement } from '../../engine/types';
import { stockageMemoire } from '../../platform/stockage-memoire';
import type { ReponseEnvoi } from './client-lan';
import { ACCEPTEE, ENVELOPPE, HORS_LIGNE, nouvelle, sessionConnectee } from './session-de-test';

describe('les conflits du collaborateur', () => {
  const distant: Enregistrement = {
    ...ENVELOPPE,
    id: 'b1',
    libelle: 'Annales (maître)',
    version_enregistrement: 4,
  };
  const local: Enregistrement = {
    ...ENVELOPPE,
    id: 'b1',
    op_uuid: 'o1',
    libelle: 'Annales (moi)',
    version_enregistrement: 4,
  };
  const CONFLIT: ReponseEnvoi = { genre: 'conflit', distant, message: 'Conflit de version.' };

  it('« Reporter » garde les conflits en attente, stockés, et le bandeau peut rouvrir la fenêtre', async () => {
    const stockage = stockageMemoire();
    const { session } = await sessionConnectee([CONFLIT], stockage);
    const r = await session.soumettreMutation({
      type: 'upsert',
      table: 'budget_bac',
      record: local,
      base_version: 3,
    });
    expect(r).toMatchObject({
      ok: false,
      conflit: true,
      message: 'Conflit de version détecté (HTTP 409) : choisissez la version à conserver.',
    });
    session.reporterConflits();
    expect(session.lireEtat()).toMatchObject({ dialogueConflits: false });
    expect(session.lireEtat().conflits).toHaveLength(1);
    expect(JSON.parse(stockage.getItem('dorven-wifi-conflits') ?? '[]')).toHaveLength(1);
    session.ouvrirConflits();
    expect(session.lireEtat().dialogueConflits).toBe(true);
  });

  it.each<[string, ReponseEnvoi, boolean, string]>([
    ['acceptée', ACCEPTEE, false, 'Conflit résolu sur b1 (version locale conservée).'],
    [
      'injoignable',
      HORS_LIGNE,
      true,
      'Hors ligne : votre version locale est gardée en attente et sera renvoyée au retour du Wi-Fi.',
    ],
    [
      'refusée',
      { genre: 'refusee', message: 'Action refusée pour votre rôle.' },
      true,
      "Version locale refusée par l'appareil maître (Action refusée pour votre rôle.) : elle est gardée en attente et sera renvoyée.",
    ],
  ])('« Garder ma version locale » renvoie de force ; renvoi %s', async (_cas, reponse, enFile, message) => {
    const { session, serveur } = await sessionConnectee([CONFLIT, reponse]);
    await session.soumettreMutation({ type: 'upsert', table: 'budget_bac', record: local, base_version: 3 });
    const conflit = session.lireEtat().conflits[0];
    if (!conflit) throw new Error('conflit attendu');
    await session.resoudreConflit(conflit, 'local');
    const envoi = serveur.envoyees[1];
    expect(envoi).toMatchObject({
      force: true,
      operation: { type: 'upsert', base_version: 4, record: local },
    });
    expect(session.lireEtat().conflits).toEqual([]);
    expect(session.lireEtat().messageSynchro).toBe(message);
    expect(session.lireEtat().file.map((o) => o.force)).toEqual(enFile ? [true] : []);
  });

  it('« Prendre la version distante » retire de la file les changements de cette fiche', async () => {
    const { session, serveur } = await sessionConnectee([
      HORS_LIGNE,
      HORS_LIGNE,
      ACCEPTEE,
      CONFLIT,
      ACCEPTEE,
    ]);
    await session.soumettreMutation({ type: 'upsert', table: 'budget_bac', record: local, base_version: 3 });
    await session.soumettreMutation({ type: 'upsert', table: 'budget_bac', record: nouvelle('n1', 'o2') });
    // The owner changed b1 meanwhile: the first queued change meets a conflict, the second goes through.
    serveur.envoyees.length = 0;
    const reponses = [CONFLIT, ACCEPTEE];
    serveur.client.envoyerMutation = async (_jeton, operation, force) => {
      serveur.envoyees.push({ operation, force });
      return reponses.shift() ?? ACCEPTEE;
    };
    await session.viderFileHorsLigne();
    const conflit = session.lireEtat().conflits[0];
    expect(conflit?.source).toBe('wifi');
    if (!conflit) return;
    await session.resoudreConflit(conflit, 'distant');
    expect(serveur.envoyees).toHaveLength(2);
    expect(session.lireEtat().messageSynchro).toBe('Conflit résolu sur b1 (version distante appliquée).');
  });
});
