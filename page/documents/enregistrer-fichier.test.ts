import { afterEach, describe, expect, it, vi } from 'vitest';
import { texteVersBase64 } from './base64';
import { enregistrerFichier, nomDossierApp } from './enregistrer-fichier';
import { telechargerBase64 } from '../platform/navigateur';

vi.mock('../platform/navigateur', () => ({ telechargerBase64: vi.fn(), ouvrirNouvelOnglet: vi.fn() }));

const globalAvecHote = globalThis as { __DORVEN_INVOKE__?: unknown };
afterEach(() => {
  delete globalAvecHote.__DORVEN_INVOKE__;
  vi.mocked(telechargerBase64).mockReset();
});

describe('enregistrerFichier', () => {
  it('names the folder after the application without accents or symbols', () => {
    expect(nomDossierApp()).toBe('DORVEN Preparation Bac Pro');
    expect(nomDossierApp('É/:*?')).toBe('E');
    expect(nomDossierApp('***')).toBe('DORVEN');
  });

  it('sends the host command and reports the written path', async () => {
    const appels: unknown[] = [];
    globalAvecHote.__DORVEN_INVOKE__ = async (commande: string, args: unknown) => {
      appels.push([commande, args]);
      return 'C:\\Users\\awa\\Documents\\DORVEN Preparation Bac Pro\\a.json';
    };
    const resultat = await enregistrerFichier('a.json', 'application/json', 'e30=', false);
    expect(appels).toEqual([
      [
        'enregistrer_fichier_local',
        {
          dossierApp: 'DORVEN Preparation Bac Pro',
          nomFichier: 'a.json',
          contenuBase64: 'e30=',
          ouvrirApres: false,
        },
      ],
    ]);
    expect(resultat).toEqual({
      ok: true,
      chemin: 'C:\\Users\\awa\\Documents\\DORVEN Preparation Bac Pro\\a.json',
      message: 'Fichier enregistré dans : C:\\Users\\awa\\Documents\\DORVEN Preparation Bac Pro\\a.json',
    });
  });

  it.each([
    ['host refuses', true, "Échec d'enregistrement : Disque plein"],
    ['download fails', false, 'Échec du téléchargement : Disque plein'],
  ])('reports failure when the %s', async (_cas, avecHote, message) => {
    if (avecHote) {
      globalAvecHote.__DORVEN_INVOKE__ = async () => {
        throw new Error('Disque plein');
      };
    } else {
      vi.mocked(telechargerBase64).mockImplementation(() => {
        throw new Error('Disque plein');
      });
    }
    expect(await enregistrerFichier('a.json', 'application/json', 'e30=')).toEqual({
      ok: false,
      chemin: '',
      message,
    });
  });

  it('downloads through the browser without a host', async () => {
    expect(await enregistrerFichier('b.csv', 'text/csv', 'e30=')).toEqual({
      ok: true,
      chemin: 'b.csv',
      message: 'Fichier « b.csv » téléchargé.',
    });
    expect(telechargerBase64).toHaveBeenCalledWith('b.csv', 'e30=', 'text/csv');
  });
});

describe('texteVersBase64', () => {
  it('encodes UTF-8 bytes, including texts longer than one slice', () => {
    expect(texteVersBase64('é€😀')).toBe(Buffer.from('é€😀', 'utf8').toString('base64'));
    const long = 'àb'.repeat(40000);
    expect(texteVersBase64(long)).toBe(Buffer.from(long, 'utf8').toString('base64'));
  });
});
