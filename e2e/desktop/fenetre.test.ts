import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ApplicationBureau } from './application-bureau';
import { attendre, type SessionWebDriver } from './webdriver';

interface ResultatInvocation {
  valeur?: unknown;
  erreur?: string;
}

// Calls the host through the page's own entry point and reports the answer or the error text.
const INVOQUER = `
  const [commande, args, fin] = arguments;
  window.__DORVEN_INVOKE__(commande, args).then(
    (valeur) => fin({ valeur }),
    (erreur) => fin({ erreur: erreur instanceof Error ? erreur.message : String(erreur) }),
  );`;

describe("la fenêtre de l'application de bureau", () => {
  let application: ApplicationBureau;
  let session: SessionWebDriver;

  beforeAll(async () => {
    application = await ApplicationBureau.demarrer();
    session = await application.lancer();
  });

  afterAll(async () => {
    await session?.fermer().catch(() => undefined);
    await application?.arreter();
  });

  it("affiche la page servie par le schéma de l'application", async () => {
    expect(await session.adresse()).toMatch(/^dorven:\/\/localhost\//);
    expect(await session.titre()).toBe('DORVEN Préparation Bac Pro — Application hors ligne DORVEN');
    const titres = await attendre(async () => {
      const textes = await session.executer<string[]>(
        "return [...document.querySelectorAll('h1, h2')].map((titre) => titre.textContent.trim());",
      );
      return textes.includes('DORVEN Préparation Bac Pro') ? textes : null;
    });
    expect(titres).toContain('DORVEN Préparation Bac Pro');
  });

  it("joint la politique de sécurité de l'hôte aux seuls documents HTML", async () => {
    const reponses = await session.executerAsync<[string, number, string | null, string | null][]>(`
      const fin = arguments[0];
      const adresses = ['dorven://localhost/', 'dorven://localhost/releves/12', 'dorven://localhost/favicon.svg'];
      Promise.all(adresses.map((adresse) => fetch(adresse).then((reponse) => [
        adresse, reponse.status, reponse.headers.get('content-type'), reponse.headers.get('content-security-policy'),
      ]))).then(fin, (erreur) => fin(String(erreur)));`);
    const politique =
      "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; img-src 'self' data: blob:; " +
      "font-src 'self' data:; connect-src 'self' dorven://localhost http://127.0.0.1:* http://localhost:*";
    expect(reponses).toEqual([
      ['dorven://localhost/', 200, 'text/html; charset=utf-8', politique],
      ['dorven://localhost/releves/12', 200, 'text/html; charset=utf-8', politique],
      ['dorven://localhost/favicon.svg', 200, 'image/svg+xml', null],
    ]);
  });

  it('ne descend pas sous 360 × 560 et s’ouvre à 1200 × 800', async () => {
    const taille = () =>
      session.executer<[number, number]>('return [window.innerWidth, window.innerHeight];');
    expect(await taille()).toEqual([1200, 800]);
    await session.redimensionner(200, 300);
    expect(await attendre(async () => ((await taille())[0] !== 1200 ? await taille() : null))).toEqual([
      360, 560,
    ]);
    await session.redimensionner(1200, 800);
    await attendre(async () => (await taille())[0] === 1200);
  });

  it('est un contexte sécurisé avec Web Crypto', async () => {
    const contexte = await session.executer<Record<string, boolean>>(`return {
      securise: window.isSecureContext,
      subtle: typeof crypto.subtle?.digest === 'function',
      uuid: typeof crypto.randomUUID === 'function',
      invocation: typeof window.__DORVEN_INVOKE__ === 'function',
    };`);
    expect(contexte).toEqual({ securise: true, subtle: true, uuid: true, invocation: true });
  });

  it('enregistre un fichier dans Documents du dossier personnel et répond son chemin', async () => {
    const contenu = 'date;matiere\n12/06/2026;Français\n';
    const resultat = await session.executerAsync<ResultatInvocation>(INVOQUER, 'enregistrer_fichier_local', {
      dossierApp: 'DORVEN Preparation Bac Pro',
      nomFichier: 'releve:juin?.csv',
      contenuBase64: Buffer.from(contenu).toString('base64'),
      ouvrirApres: false,
    });
    const chemin = join(
      application.dossierPersonnel,
      'Documents',
      'DORVEN Preparation Bac Pro',
      'releve_juin_.csv',
    );
    expect(resultat).toEqual({ valeur: chemin });
    expect(readFileSync(chemin, 'utf8')).toBe(contenu);
  });

  it.each([
    [
      'enregistrer_fichier_local',
      { dossierApp: 'D', nomFichier: 'a.pdf', contenuBase64: 'eA==', ouvrirApres: 'oui' },
      'Commande enregistrer_fichier_local : argument « ouvrirApres » invalide (booléen attendu)',
    ],
    [
      'demarrer_serveur_wifi',
      { port: '47820', snapshotJson: '{}' },
      'Commande demarrer_serveur_wifi : argument « port » invalide (entier de 0 à 65535 attendu)',
    ],
    ['revoquer_session_wifi', {}, 'Commande revoquer_session_wifi : argument « token » manquant'],
    ['commande_inexistante', {}, 'Commande inconnue : commande_inexistante'],
    [
      'enregistrer_fichier_local',
      { dossierApp: 'D', nomFichier: 'a.pdf', contenuBase64: 'e-A', ouvrirApres: false },
      'Caractère base64 invalide',
    ],
  ])('rejette %s avec le texte d’erreur de l’hôte', async (commande, args, message) => {
    const resultat = await session.executerAsync<ResultatInvocation>(INVOQUER, commande, args);
    expect(resultat).toEqual({ erreur: message });
  });

  it('répond null ou un texte JSON aux commandes du serveur local', async () => {
    const etat = await session.executerAsync<ResultatInvocation>(INVOQUER, 'etat_serveur_wifi', {});
    expect(typeof etat.valeur).toBe('string');
    expect(JSON.parse(etat.valeur as string)).toMatchObject({ actif: false });
    const arret = await session.executerAsync<ResultatInvocation>(INVOQUER, 'arreter_serveur_wifi', {});
    expect(arret).toEqual({ valeur: null });
  });

  it("refuse de quitter l'origine de l'application et d'ouvrir des fenêtres", async () => {
    // A server the window could reach if it were allowed to: any request it receives is a leak.
    const demandes: string[] = [];
    const serveur = createServer((requete, reponse) => {
      demandes.push(requete.url ?? '');
      reponse.writeHead(200, { 'content-type': 'text/html', 'access-control-allow-origin': '*' });
      reponse.end('<p>Ailleurs</p>');
    });
    await new Promise<void>((pret) => serveur.listen(0, '127.0.0.1', pret));
    const { port } = serveur.address() as AddressInfo;
    const ailleurs = `http://127.0.0.1:${port}`;
    try {
      await session.executer(
        `const ailleurs = arguments[0];
        window.__DORVEN_DOCUMENT_ESSAI__ = true;
        window.open(ailleurs + '/fenetre', '_blank');
        const cadre = document.createElement('iframe');
        cadre.id = 'dorven-cadre-essai';
        cadre.src = ailleurs + '/cadre';
        document.body.append(cadre);
        location.href = ailleurs + '/navigation';`,
        ailleurs,
      );
      // The page may still fetch that server; once this later request has arrived, the refused
      // attempts above, made first, would have arrived too.
      await session.executer(
        "fetch(arguments[0] + '/temoin').catch(() => undefined); return true;",
        ailleurs,
      );
      await attendre(async () => demandes.includes('/temoin'));
      expect(demandes).toEqual(['/temoin']);
      expect(await session.fenetres()).toHaveLength(1);
      expect(await session.adresse()).toMatch(/^dorven:\/\/localhost\//);
      expect(await session.executer<boolean>('return window.__DORVEN_DOCUMENT_ESSAI__ === true;')).toBe(true);
    } finally {
      serveur.closeAllConnections();
      await new Promise((fin) => serveur.close(fin));
    }
  });

  it("compte les impressions au lieu d'ouvrir la boîte d'impression, cadres compris", async () => {
    const resultat = await session.executerAsync<number>(`
      const fin = arguments[0];
      window.print();
      const cadre = document.createElement('iframe');
      cadre.style.display = 'none';
      cadre.srcdoc = '<p>Impression</p>';
      cadre.onload = () => {
        cadre.contentWindow.print();
        cadre.remove();
        fin(window.__DORVEN_PRINTS__ ?? 0);
      };
      document.body.append(cadre);`);
    expect(resultat).toBe(2);
  });
});
