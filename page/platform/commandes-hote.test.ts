import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  arreterServeurWifi,
  demarrerServeurWifi,
  enregistrerFichierLocal,
  etatServeurWifi,
  majSnapshotWifi,
  ouvrirUrlExterne,
  revoquerSessionWifi,
  tirerMutationsWifi,
} from './commandes-hote';
import { hotePresent } from './hote';
import { ouvrirNouvelOnglet, telechargerBase64, telechargerFichier } from './navigateur';

vi.mock('./navigateur', () => ({
  telechargerBase64: vi.fn(),
  telechargerFichier: vi.fn(),
  ouvrirNouvelOnglet: vi.fn(),
}));

type Appel = [string, Record<string, unknown>];
const globalAvecHote = globalThis as { __DORVEN_INVOKE__?: unknown };

function installerHote(repondre: (commande: string, args: Record<string, unknown>) => unknown) {
  const appels: Appel[] = [];
  globalAvecHote.__DORVEN_INVOKE__ = async (commande: string, args: Record<string, unknown>) => {
    appels.push([commande, args]);
    return repondre(commande, args);
  };
  return appels;
}

const statutParDefaut = {
  actif: false,
  ip: '127.0.0.1',
  port: 47820,
  url_base: '',
  sessions: [],
  revision: 0,
};

beforeEach(() => vi.clearAllMocks());
afterEach(() => delete globalAvecHote.__DORVEN_INVOKE__);

describe('présence de l’hôte', () => {
  it('est vérifiée à chaque appel, sans mémoire', () => {
    expect(hotePresent()).toBe(false);
    installerHote(() => null);
    expect(hotePresent()).toBe(true);
    delete globalAvecHote.__DORVEN_INVOKE__;
    expect(hotePresent()).toBe(false);
  });
});

describe('avec l’hôte', () => {
  it.each([
    [
      'enregistrer',
      () =>
        enregistrerFichierLocal({
          dossierApp: 'D',
          nomFichier: 'a.pdf',
          contenuBase64: 'QQ==',
          ouvrirApres: true,
        }),
      'enregistrer_fichier_local',
      { dossierApp: 'D', nomFichier: 'a.pdf', contenuBase64: 'QQ==', ouvrirApres: true },
    ],
    [
      // A file already made for a download is no business of the host's: it receives the base64 text only.
      'enregistrer un fichier déjà fait',
      () =>
        enregistrerFichierLocal(
          { dossierApp: 'D', nomFichier: 'b.pdf', contenuBase64: 'QQ==', ouvrirApres: false },
          'application/pdf',
          new Blob(['A']),
        ),
      'enregistrer_fichier_local',
      { dossierApp: 'D', nomFichier: 'b.pdf', contenuBase64: 'QQ==', ouvrirApres: false },
    ],
    [
      'démarrer',
      () => demarrerServeurWifi('{}'),
      'demarrer_serveur_wifi',
      { port: 47820, snapshotJson: '{}' },
    ],
    ['arrêter', () => arreterServeurWifi(), 'arreter_serveur_wifi', {}],
    ['état', () => etatServeurWifi(), 'etat_serveur_wifi', {}],
    ['snapshot', () => majSnapshotWifi('{"a":1}'), 'maj_snapshot_wifi', { snapshotJson: '{"a":1}' }],
    [
      'snapshot avec acquittement',
      () => majSnapshotWifi('{}', 7),
      'maj_snapshot_wifi',
      { snapshotJson: '{}', revision_recue: 7 },
    ],
    ['tirer', () => tirerMutationsWifi(), 'tirer_mutations_wifi', {}],
    ['tirer avec acquittement', () => tirerMutationsWifi(0), 'tirer_mutations_wifi', { revision_recue: 0 }],
    ['tirer, révision non entière', () => tirerMutationsWifi(1.5), 'tirer_mutations_wifi', {}],
    ['révoquer', () => revoquerSessionWifi('abc'), 'revoquer_session_wifi', { token: 'abc' }],
    [
      'ouvrir',
      () => ouvrirUrlExterne('https://wa.me/?text=x'),
      'ouvrir_url_externe',
      { url: 'https://wa.me/?text=x' },
    ],
  ])('%s passe le nom exact et les arguments nommés', async (_nom, appeler, commande, args) => {
    const appels = installerHote(() => null);
    await appeler();
    expect(appels).toEqual([[commande, args]]);
  });

  it('lit les réponses JSON texte de l’hôte', async () => {
    installerHote((commande) => {
      if (commande === 'etat_serveur_wifi')
        return '{"actif":true,"ip":"192.168.1.5","port":47821,"revision":7,"sessions":[{"a":1}],"url_base":"http://192.168.1.5:47821"}';
      if (commande === 'maj_snapshot_wifi') return '{"ok":true,"revision":8}';
      if (commande === 'enregistrer_fichier_local')
        return '/home/u/Documents/DORVEN Preparation Bac Pro/a.pdf';
      return null;
    });
    expect(await etatServeurWifi()).toEqual({
      actif: true,
      ip: '192.168.1.5',
      port: 47821,
      url_base: 'http://192.168.1.5:47821',
      sessions: [{ a: 1 }],
      revision: 7,
    });
    expect(await majSnapshotWifi('{}')).toEqual({ ok: true, revision: 8 });
    expect(
      await enregistrerFichierLocal({
        dossierApp: 'D',
        nomFichier: 'a.pdf',
        contenuBase64: '',
        ouvrirApres: false,
      }),
    ).toEqual({ via: 'hote', chemin: '/home/u/Documents/DORVEN Preparation Bac Pro/a.pdf' });
  });

  it('propage les erreurs, sauf pour l’état et l’ouverture externe', async () => {
    installerHote(() => {
      throw new Error('Impossible d’ouvrir le port Wi-Fi local : occupé');
    });
    await expect(demarrerServeurWifi('{}')).rejects.toThrow(
      'Impossible d’ouvrir le port Wi-Fi local : occupé',
    );
    await expect(tirerMutationsWifi()).rejects.toThrow();
    expect(await etatServeurWifi()).toEqual(statutParDefaut);
    await ouvrirUrlExterne('https://wa.me/242');
    expect(ouvrirNouvelOnglet).toHaveBeenCalledWith('https://wa.me/242');
  });
});

describe('sans hôte', () => {
  it('retombe sur le navigateur et les valeurs par défaut', async () => {
    expect(
      await enregistrerFichierLocal({
        dossierApp: 'D',
        nomFichier: 'a.csv',
        contenuBase64: 'QQ==',
        ouvrirApres: true,
      }),
    ).toEqual({ via: 'navigateur', nomFichier: 'a.csv' });
    expect(telechargerBase64).toHaveBeenCalledWith('a.csv', 'QQ==', 'application/octet-stream');
    // A file already made is downloaded as it is, with nothing decoded.
    const pret = new Blob(['A'], { type: 'application/pdf' });
    vi.mocked(telechargerBase64).mockClear();
    await enregistrerFichierLocal(
      { dossierApp: 'D', nomFichier: 'b.pdf', contenuBase64: 'QQ==', ouvrirApres: false },
      'application/pdf',
      pret,
    );
    expect(telechargerFichier).toHaveBeenCalledWith('b.pdf', pret);
    expect(telechargerBase64).not.toHaveBeenCalled();
    await ouvrirUrlExterne('https://wa.me/242');
    expect(ouvrirNouvelOnglet).toHaveBeenCalledWith('https://wa.me/242');
    expect(await etatServeurWifi()).toEqual(statutParDefaut);
    expect(await arreterServeurWifi()).toEqual({ ok: true });
    expect(await revoquerSessionWifi('x')).toEqual({ ok: true });
    expect(await majSnapshotWifi('{}')).toEqual({ ok: false, revision: 0 });
    expect(await tirerMutationsWifi()).toEqual({
      mutations: [],
      mutationsIgnorees: 0,
      comptes_maj: null,
      invitations_maj: null,
      sessions: [],
      revision: 0,
    });
  });
});
