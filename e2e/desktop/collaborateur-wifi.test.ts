import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ApplicationBureau } from './application-bureau';
import { creerProprietaire } from './proprietaire';
import { LIRE_TABLE, OUTILS } from './scripts-page';
import { attendre, etapes, type SessionWebDriver } from './webdriver';

// The whole loop for real: the owner's window shares its data, and Chromium plays the collaborators from a
// name mapped to 127.0.0.1, so that their page runs outside a secure context as on a phone on the LAN.

const OBJET_M1 = 'Matière / Chapitre Bac';

const MATIERE = (nom: string) => ({
  'Matière Terminale *': nom,
  'Coefficient *': '3',
  'Chapitre prioritaire *': 'Premier chapitre',
  'Total chapitres *': '6',
  'Coût annales / livres (FCFA) *': '1000',
  'Déjà acheté (FCFA) *': '500',
});

describe("l'équipe en boucle complète : fenêtre du propriétaire et navigateurs des collaborateurs", () => {
  let application: ApplicationBureau;
  let proprietaire: SessionWebDriver;
  let navigateur: Browser;
  let port = 0;
  const etape = etapes();
  const js = <T>(corps: string) => proprietaire.executer<T>(`return (function(){ ${corps} })();`);
  const jsAttendu = (corps: string, delai = 20_000) => attendre(() => js<boolean>(corps), delai);

  async function lireTable(table: string): Promise<Record<string, unknown>[]> {
    return (await proprietaire.executerAsync<Record<string, unknown>[] | null>(LIRE_TABLE, table)) ?? [];
  }

  async function basculerPartage(attendu: 'actif' | 'arrete'): Promise<void> {
    await jsAttendu("return !!__essai.el('btn-toggle-wifi') && !__essai.el('btn-toggle-wifi').disabled;");
    await js("__essai.cliquer('btn-toggle-wifi'); return true;");
    const badge = await attendre(async () => {
      const texte = await js<string | null>("return __essai.texte('badge-serveur-wifi');");
      return attendu === 'actif'
        ? texte?.startsWith('Actif · http://')
          ? texte
          : null
        : texte === 'Serveur Wi-Fi arrêté';
    });
    // The server reports the machine's LAN address; only its port is kept, reached through lan.test.
    if (attendu === 'actif') port = Number(/:(\d+)$/.exec(String(badge))?.[1]);
  }

  async function ouvrirEquipe(): Promise<void> {
    await js("__essai.cliquer('nav-equipe'); return true;");
    await jsAttendu("return !!__essai.el('badge-serveur-wifi');");
  }

  /** Starts sharing unless it runs, and learns its port, whatever an earlier test left. */
  async function partageActif(): Promise<void> {
    await ouvrirEquipe();
    const badge = await attendre(async () => {
      const texte = await js<string | null>("return __essai.texte('badge-serveur-wifi');");
      return texte?.startsWith('Actif · http://') || texte === 'Serveur Wi-Fi arrêté' ? texte : null;
    });
    if (badge === 'Serveur Wi-Fi arrêté') await basculerPartage('actif');
    else port = Number(/:(\d+)$/.exec(String(badge))?.[1]);
  }

  async function creerCollaborateur(identifiant: string, role: string): Promise<string> {
    const avant = await js<string | null>("return __essai.texte('code-invitation-genere');");
    await jsAttendu("return !__essai.el('btn-creer-collab').disabled;");
    await js(`
      __essai.saisir('collab-nom', 'Awa ${identifiant}');
      __essai.saisir('collab-id', '${identifiant}');
      __essai.saisir('collab-mdp', 'initial1');
      __essai.saisir('collab-pin', '111111');
      __essai.saisir('collab-role', '${role}');
      return true;`);
    await js("__essai.cliquer('btn-creer-collab'); return true;");
    return attendre(async () => {
      const code = await js<string | null>("return __essai.texte('code-invitation-genere');");
      return code && code !== avant ? code : null;
    }, 60_000).then(String);
  }

  async function ouvrirModuleProprietaire(id: string): Promise<void> {
    await js(`__essai.cliquer('nav-${id}'); return true;`);
    await jsAttendu(`return !!__essai.el('ecran-module-${id}');`);
  }

  async function enregistrerProprietaire(valeurs: Record<string, string>, edition: boolean): Promise<void> {
    const saisies = Object.entries(valeurs)
      .map(([cle, v]) => `__essai.saisir('#f-${cle}', ${JSON.stringify(v)});`)
      .join('\n');
    await js(`${saisies} return true;`);
    await js(`document.querySelector('form.dorven-formulaire').requestSubmit(); return true;`);
    await jsAttendu(`return !document.querySelector('form.dorven-formulaire');`);
    void edition;
  }

  async function rejoindre(page: Page, code: string): Promise<void> {
    await page.goto(`http://lan.test:${port}/rejoindre-equipe?invite=${code}`);
    expect(await page.evaluate(() => isSecureContext)).toBe(false);
    await expect.poll(() => page.getByTestId('wifi-input-code').inputValue()).toBe(code);
    // The code can show on the owner's screen a moment before the server holds it.
    await attendre(
      async () => {
        await page.getByTestId('btn-verifier-invitation-wifi').click();
        await page.getByTestId('info-rejoindre').or(page.getByTestId('erreur-rejoindre')).first().waitFor();
        return page.getByTestId('info-rejoindre').isVisible();
      },
      30_000,
      500,
    );
    await page.getByTestId('wifi-login-mdp').fill('initial1');
    await page.getByTestId('wifi-login-pin').fill('111111');
    await page.getByTestId('wifi-new-mdp').fill('personnel2');
    await page.getByTestId('wifi-new-mdp-confirm').fill('personnel2');
    await page.getByTestId('wifi-new-pin').fill('222222');
    await page.getByTestId('wifi-new-pin-confirm').fill('222222');
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await page.getByTestId('banniere-wifi-secondaire').waitFor({ timeout: 60_000 });
    await expect.poll(() => page.getByRole('heading', { name: /^Tableau de bord/ }).count()).toBe(1);
    await expect
      .poll(() => page.getByTestId('statut-wifi-secondaire').textContent())
      .toBe('Connecté au Wi-Fi équipe');
  }

  /** What a collaborator's page sees, for a failure to say whether the server could be reached from it. */
  async function etatCollaborateur(page: Page): Promise<string> {
    const vu = await page
      .evaluate(async () => {
        const statut = document.querySelector('[data-testid="statut-wifi-secondaire"]')?.textContent ?? '?';
        const file = localStorage.getItem('dorven-wifi-offline-queue') ?? '[]';
        const info = await fetch('/api/wifi/info', { cache: 'no-store' }).then(
          (r) => `HTTP ${r.status}`,
          (e: unknown) => String(e),
        );
        return `statut « ${statut} », file stockée ${file.length} caractères, /api/wifi/info : ${info}`;
      })
      .catch((e: unknown) => `page illisible : ${String(e)}`);
    return `page sur le port ${new URL(page.url()).port}, partage sur le port ${port}, ${vu}`;
  }

  const collaborateurs = new Map<string, Promise<Page>>();

  /**
   * A collaborator created by the owner and joined from a browser page of their own. Made on first use and
   * then shared, so that each test can run alone and a full run pays for each sign-in once.
   */
  function collaborateur(identifiant: string, role: 'gestionnaire' | 'lecteur'): Promise<Page> {
    let page = collaborateurs.get(identifiant);
    if (page === undefined) {
      page = etape(`collaborateur ${identifiant} créé et rallié`, async () => {
        await partageActif();
        const code = await creerCollaborateur(identifiant, role);
        const nouvelle = await (
          await navigateur.newContext({ viewport: { width: 1280, height: 900 } })
        ).newPage();
        await rejoindre(nouvelle, code);
        return nouvelle;
      });
      collaborateurs.set(identifiant, page);
    }
    return page;
  }

  async function ouvrirModule1(page: Page): Promise<void> {
    await page.getByTestId('nav-module1').click();
    await page.getByTestId('ecran-module-module1').waitFor();
  }

  /** The record as the server now serves it to a collaborator (null before the owner's publication). */
  function chapitreSurServeur(page: Page, matiere: string): Promise<unknown> {
    return page.evaluate(async (nom) => {
      const r = await fetch('/api/wifi/snapshot', {
        headers: { Authorization: `Bearer ${sessionStorage.getItem('dorven-wifi-secondary-token') ?? ''}` },
        cache: 'no-store',
      });
      const trouver = (v: unknown): unknown => {
        if (Array.isArray(v)) return v.map(trouver).find((x) => x !== undefined);
        if (v === null || typeof v !== 'object') return undefined;
        const o = v as Record<string, unknown>;
        return o.matiere_serie === nom ? o.chapitre_cle : trouver(Object.values(o));
      };
      return trouver(await r.json()) ?? null;
    }, matiere);
  }

  async function creerMatiere(page: Page, nom: string): Promise<void> {
    await page.getByRole('button', { name: `Ajouter ${OBJET_M1}` }).click();
    for (const [libelle, valeur] of Object.entries(MATIERE(nom))) {
      await page.getByLabel(libelle, { exact: true }).fill(valeur);
    }
    await page.getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await page.locator('form.dorven-formulaire').waitFor({ state: 'detached' });
  }

  async function ouvrirFiche(page: Page, nom: string): Promise<void> {
    await page.getByRole('row').filter({ hasText: nom }).getByRole('button', { name: 'Ouvrir' }).click();
  }

  beforeAll(async () => {
    application = await ApplicationBureau.demarrer();
    proprietaire = await application.lancer();
    await proprietaire.redimensionner(1280, 900);
    navigateur = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      args: ['--no-sandbox', '--disable-gpu', '--host-resolver-rules=MAP lan.test 127.0.0.1'],
    });
    await etape('propriétaire', async () => {
      await creerProprietaire(proprietaire);
      await proprietaire.executer(OUTILS);
    });
  }, 180_000);

  afterAll(async () => {
    await navigateur?.close().catch(() => undefined);
    await proprietaire?.fermer().catch(() => undefined);
    await application?.arreter();
  });

  it('un collaborateur rejoint avec son lien, personnalise ses accès, et les fiches passent dans les deux sens', async () => {
    const tuteur = await collaborateur('tuteur1', 'gestionnaire');
    await partageActif();
    await etape('fiche du collaborateur', async () => {
      await ouvrirModule1(tuteur);
      await creerMatiere(tuteur, 'Philosophie Tuteur');
    });
    // The collaborator's list shows the record as the server stored it.
    await tuteur.getByRole('row').filter({ hasText: 'Philosophie Tuteur' }).waitFor();
    await etape('arrivée dans la liste du propriétaire', async () => {
      await ouvrirModuleProprietaire('module1');
      await jsAttendu("return document.querySelector('main').textContent.includes('Philosophie Tuteur');");
    });
    await etape('fiche du propriétaire', async () => {
      await js(`__essai.cliquer('button[aria-label="Ajouter ${OBJET_M1}"]'); return true;`);
      await jsAttendu("return !!document.querySelector('form.dorven-formulaire');");
      await enregistrerProprietaire(
        {
          matiere_serie: 'Chimie Maître',
          coefficient: '2',
          chapitre_cle: 'Oxydoréduction',
          nb_chapitres: '5',
          montant_attendu: '2000',
          montant_verse: '0',
        },
        false,
      );
    });
    await etape('arrivée chez le collaborateur au rafraîchissement suivant', () =>
      tuteur.getByRole('row').filter({ hasText: 'Chimie Maître' }).waitFor({ timeout: 20_000 }),
    );
  }, 240_000);

  it("un lecteur n'a aucune commande d'écriture et le serveur refuse son envoi forcé", async () => {
    const tuteur = await collaborateur('tuteur1', 'gestionnaire');
    await partageActif();
    await ouvrirModule1(tuteur);
    await creerMatiere(tuteur, 'Géographie Lue');
    const page = await collaborateur('lecteur1', 'lecteur');
    await ouvrirModule1(page);
    await page.getByRole('row').filter({ hasText: 'Géographie Lue' }).waitFor({ timeout: 20_000 });
    expect(await page.getByRole('button', { name: `Ajouter ${OBJET_M1}` }).count()).toBe(0);
    const refus = await page.evaluate(async () => {
      const r = await fetch('/api/wifi/mutate', {
        method: 'POST',
        headers: {
          'Content-Type': 'application/json',
          Authorization: `Bearer ${sessionStorage.getItem('dorven-wifi-secondary-token') ?? ''}`,
        },
        body: JSON.stringify({
          op_uuid: 'force-lecteur',
          type: 'upsert',
          table: 'matieres_programme',
          record: { id: 'x' },
        }),
      });
      return { statut: r.status, corps: (await r.json()) as Record<string, unknown> };
    });
    expect(refus).toEqual({
      statut: 403,
      corps: { ok: false, erreur: 'Rôle Lecteur : accès strictement en lecture seule.' },
    });
  }, 240_000);

  it('hors ligne, trois changements attendent, la suppression est cachée, et tout arrive au retour du partage', async () => {
    const tuteur = await collaborateur('tuteur1', 'gestionnaire');
    await etape('deux fiches avant la coupure', async () => {
      await partageActif();
      await ouvrirModule1(tuteur);
      await creerMatiere(tuteur, 'Français Avant Coupure');
      await creerMatiere(tuteur, 'Anglais Avant Coupure');
      await attendre(async () => {
        const noms = (await lireTable('matieres_programme')).map((e) => e.matiere_serie);
        return noms.includes('Français Avant Coupure') && noms.includes('Anglais Avant Coupure');
      }, 20_000);
    });
    await etape('arrêt du partage', async () => {
      await ouvrirEquipe();
      await basculerPartage('arrete');
    });
    await etape('trois changements hors ligne', async () => {
      await creerMatiere(tuteur, 'Histoire Hors Ligne');
      await ouvrirFiche(tuteur, 'Français Avant Coupure');
      await tuteur.getByRole('button', { name: 'Modifier', exact: true }).click();
      await tuteur.getByLabel('Chapitre prioritaire *', { exact: true }).fill('Modifié hors ligne');
      await tuteur.getByRole('button', { name: 'Mettre à jour' }).click();
      await tuteur.locator('form.dorven-formulaire').waitFor({ state: 'detached' });
      await ouvrirFiche(tuteur, 'Anglais Avant Coupure');
      await tuteur.getByRole('button', { name: 'Supprimer', exact: true }).click();
      await tuteur.getByRole('alertdialog').getByRole('button', { name: 'Confirmer la suppression' }).click();
    });
    await expect
      .poll(() => tuteur.getByTestId('statut-wifi-secondaire').textContent())
      .toBe('Hors ligne (brouillons locaux actifs)');
    // The counter and the list follow the queue's write: read them until they settle, not once.
    await expect
      .poll(() => tuteur.getByTestId('compteur-brouillons-wifi').textContent())
      .toBe(' · 3 opération(s) en attente');
    await expect
      .poll(() => tuteur.getByRole('row').filter({ hasText: 'Anglais Avant Coupure' }).count())
      .toBe(0);

    await etape('retour du partage', () => basculerPartage('actif'));
    await etape('file vidée', async () => {
      try {
        await tuteur.getByTestId('compteur-brouillons-wifi').waitFor({ state: 'detached', timeout: 30_000 });
      } catch (erreur) {
        throw new Error(`${String(erreur)} — ${await etatCollaborateur(tuteur)}`);
      }
    });
    const lignes = await attendre(async () => {
      const table = await lireTable('matieres_programme');
      const noms = table.map((e) => e.matiere_serie);
      return noms.includes('Histoire Hors Ligne') && !noms.includes('Anglais Avant Coupure') ? table : null;
    }, 20_000);
    expect(lignes?.find((e) => e.matiere_serie === 'Français Avant Coupure')?.chapitre_cle).toBe(
      'Modifié hors ligne',
    );
  }, 300_000);

  it('un conflit : fenêtre avec les lignes différentes, « Reporter » le garde, la version locale gagne chez le propriétaire', async () => {
    const tuteur = await collaborateur('tuteur1', 'gestionnaire');
    await etape('une fiche connue des deux', async () => {
      await partageActif();
      await ouvrirModule1(tuteur);
      await creerMatiere(tuteur, 'Économie Disputée');
    });
    await etape('le collaborateur ouvre la fiche en modification', async () => {
      await tuteur
        .getByRole('row')
        .filter({ hasText: 'Économie Disputée' })
        .getByRole('button', { name: 'Modifier' })
        .click();
      await tuteur.getByLabel('Chapitre prioritaire *', { exact: true }).fill('Version du collaborateur');
    });
    await etape('le propriétaire modifie la même fiche', async () => {
      await ouvrirModuleProprietaire('module1');
      await jsAttendu("return document.querySelector('main').textContent.includes('Économie Disputée');");
      await js(`
        const ligne = [...document.querySelectorAll('tr')].find((l) => l.textContent.includes('Économie Disputée'));
        ligne.querySelector('button[aria-label="Modifier"]').click();
        return true;`);
      await jsAttendu("return !!document.querySelector('#f-chapitre_cle');");
      await enregistrerProprietaire({ chapitre_cle: 'Version du propriétaire' }, true);
    });
    // The owner's save reaches the server with its next publication; the conflict needs that newer version.
    await etape('publication du propriétaire', () =>
      attendre(
        async () => (await chapitreSurServeur(tuteur, 'Économie Disputée')) === 'Version du propriétaire',
        30_000,
      ),
    );
    await tuteur.getByRole('button', { name: 'Mettre à jour' }).click();
    const dialogue = tuteur.getByTestId('modal-conflits-sync');
    await dialogue.waitFor({ timeout: 20_000 });
    expect(await dialogue.locator('tr.dorven-conflit-differe td:first-child').allTextContents()).toEqual([
      'Chapitre prioritaire',
    ]);
    await tuteur.getByTestId('conflit-reporter').click();
    await dialogue.waitFor({ state: 'detached' });
    await expect
      .poll(() => tuteur.getByTestId('btn-conflits-wifi').textContent())
      .toBe('1 conflit(s) à arbitrer');
    await tuteur.getByTestId('btn-conflits-wifi').click();
    await tuteur.getByTestId('conflit-garder-local').click();
    await dialogue.waitFor({ state: 'detached' });
    await attendre(async () => {
      const table = await lireTable('matieres_programme');
      return (
        table.find((e) => e.matiere_serie === 'Économie Disputée')?.chapitre_cle ===
        'Version du collaborateur'
      );
    }, 20_000);
  }, 240_000);

  it('la révocation par le propriétaire déconnecte le collaborateur avec son message', async () => {
    // A collaborator of its own: revoking the shared one would cut the other tests.
    const tuteur = await collaborateur('revoque1', 'gestionnaire');
    await partageActif();
    await jsAttendu(
      "return [...document.querySelectorAll('tr')].some((l) => l.textContent.includes('(revoque1)') && l.textContent.includes('Révoquer cet appareil'));",
    );
    await js(`
      const ligne = [...document.querySelectorAll('tr')].find((l) => l.textContent.includes('(revoque1)') && l.textContent.includes('Révoquer cet appareil'));
      [...ligne.querySelectorAll('button')].find((b) => b.textContent.includes('Révoquer cet appareil')).click();
      return true;`);
    await tuteur.getByTestId('ecran-rejoindre-equipe').waitFor({ timeout: 20_000 });
    expect(await tuteur.getByTestId('erreur-rejoindre').textContent()).toBe(
      'Session révoquée par le Propriétaire.',
    );
  }, 240_000);
});
