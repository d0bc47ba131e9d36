import { pbkdf2Sync } from 'node:crypto';
import AxeBuilder from '@axe-core/playwright';
import { expect, test, type Page } from '@playwright/test';
import { ORIGINE, connecterCollaborateur, installerServeur, matiere } from './outils-collaborateur';

// The collaborator's client served from a non-loopback origin, against the stand-in LAN server.

/**
 * Scrolls to the bottom of the page, then reads where the connection banner stands: at the window's top, and
 * not covered by the sticky header.
 */
async function bandeauApresDefilement(page: Page) {
  await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
  await expect.poll(() => page.evaluate(() => window.scrollY)).toBeGreaterThan(0);
  return page.evaluate(() => {
    const bandeau = document
      .querySelector('[data-testid="banniere-wifi-secondaire"]')!
      .getBoundingClientRect();
    const entete = document.querySelector('.dorven-header')!.getBoundingClientRect();
    return {
      defile: window.scrollY > 0,
      haut: Math.round(bandeau.top),
      sousEntete: entete.top < bandeau.bottom - 1,
    };
  });
}

test.use({
  viewport: { width: 375, height: 812 },
  launchOptions: {
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', `--host-resolver-rules=MAP lan.test 127.0.0.1`],
  },
});

test.describe('le client du collaborateur', () => {
  test('rejoint avec le code de son lien, personnalise ses accès sans Web Crypto, travaille hors ligne et arbitre un conflit', async ({
    page,
  }, info) => {
    test.setTimeout(120_000);
    const serveur = await installerServeur(page);
    await page.goto(`${ORIGINE}/rejoindre-equipe?invite=042517`);
    const ecran = page.getByTestId('ecran-rejoindre-equipe');
    await expect(ecran).toBeVisible();
    expect(
      await page.evaluate(() => [isSecureContext, typeof crypto.subtle, typeof crypto.randomUUID]),
    ).toEqual([false, 'undefined', 'undefined']);
    await expect(page.getByTestId('wifi-input-code')).toHaveValue('042517');
    await expect(ecran).toContainText('DORVEN Préparation Bac Pro · Lycée Savorgnan');
    await page.screenshot({ path: info.outputPath('rejoindre-code-375.png'), fullPage: true });

    await page.getByTestId('onglet-connexion-directe').click();
    await expect(page.getByRole('heading', { name: 'Connexion collaborateur' })).toBeVisible();
    await page.screenshot({ path: info.outputPath('connexion-directe-375.png'), fullPage: true });
    await page.getByTestId('onglet-rejoindre-invite').click();

    await page.getByTestId('btn-verifier-invitation-wifi').click();
    await expect(page.getByTestId('info-rejoindre')).toHaveText(
      'Invitation validée pour Awa Tuteur. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.',
    );
    await expect(page.getByTestId('wifi-login-identifiant')).toHaveValue('tuteur1');
    await expect(page.getByTestId('btn-connexion-collaborateur-wifi')).toHaveText(
      "Enregistrer mes accès et ouvrir l'application",
    );
    await page.screenshot({ path: info.outputPath('premier-acces-375.png'), fullPage: true });

    // A personal PIN equal to the initial one is refused before anything is hashed.
    await page.getByTestId('wifi-login-mdp').fill('initial1');
    await page.getByTestId('wifi-login-pin').fill('111111');
    await page.getByTestId('wifi-new-mdp').fill('personnel2');
    await page.getByTestId('wifi-new-mdp-confirm').fill('personnel2');
    await page.getByTestId('wifi-new-pin').fill('111111');
    await page.getByTestId('wifi-new-pin-confirm').fill('111111');
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await expect(page.getByTestId('erreur-rejoindre')).toHaveText(
      'Choisissez un PIN personnel différent du PIN initial.',
    );
    await page.getByTestId('wifi-new-pin').fill('222222');
    await page.getByTestId('wifi-new-pin-confirm').fill('222222');

    // Four derivations of 600,000 rounds run in plain script: the button shows its busy state and frames
    // keep being painted meanwhile.
    await page.evaluate(() => {
      const bouton = document.querySelector('[data-testid="btn-connexion-collaborateur-wifi"]');
      const suivi = { textes: [] as string[], imagesOccupe: 0 };
      Object.assign(window, { __suivi: suivi });
      if (!bouton) return;
      new MutationObserver(() => suivi.textes.push(bouton.textContent ?? '')).observe(bouton, {
        subtree: true,
        childList: true,
        characterData: true,
      });
      const boucle = () => {
        if (!bouton.isConnected) return;
        if ((bouton as HTMLButtonElement).disabled) suivi.imagesOccupe += 1;
        requestAnimationFrame(boucle);
      };
      requestAnimationFrame(boucle);
    });
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await expect(page.getByTestId('banniere-wifi-secondaire')).toBeVisible({ timeout: 60_000 });
    const suivi = await page.evaluate(
      () => (window as unknown as { __suivi: { textes: string[]; imagesOccupe: number } }).__suivi,
    );
    expect(suivi.textes).toContain('Authentification sécurisée...');
    expect(suivi.imagesOccupe).toBeGreaterThan(2);
    const connexion = serveur.connexions[0] ?? {};
    expect(connexion).toMatchObject({
      identifiant: 'tuteur1',
      code_invite: '042517',
      device_label: 'Navigateur collaborateur',
    });
    for (const cle of [
      'pin_hash_hex',
      'mot_de_passe_hash_hex',
      'nouveau_pin_hash_hex',
      'nouveau_mdp_hash_hex',
    ]) {
      expect(String(connexion[cle])).toMatch(/^[0-9a-f]{64}$/);
    }
    expect(String(connexion.nouveau_sel_hex)).toMatch(/^[0-9a-f]{32}$/);
    // The four hashes, computed together in the page's WebAssembly lanes, are the PBKDF2-SHA-256 600,000-round
    // values of each secret with its salt.
    const empreinte = (secret: string, selHex: string) =>
      pbkdf2Sync(secret, Buffer.from(selHex, 'hex'), 600_000, 32, 'sha256').toString('hex');
    const nouveauSel = String(connexion.nouveau_sel_hex);
    expect([
      connexion.pin_hash_hex,
      connexion.mot_de_passe_hash_hex,
      connexion.nouveau_pin_hash_hex,
      connexion.nouveau_mdp_hash_hex,
    ]).toEqual([
      empreinte('111111', '00112233445566778899aabbccddeeff'),
      empreinte('initial1', '00112233445566778899aabbccddeeff'),
      empreinte('222222', nouveauSel),
      empreinte('personnel2', nouveauSel),
    ]);
    await expect(page.getByTestId('statut-wifi-secondaire')).toHaveText('Connecté au Wi-Fi équipe');
    await expect(page.getByTestId('banniere-wifi-secondaire')).toContainText('Awa Tuteur (Gestionnaire)');
    await page.screenshot({ path: info.outputPath('banniere-en-ligne-375.png') });

    // "Objectif Bac" computes over the received tables, read-only.
    await page.getByTestId('accueil-objectif').click();
    await expect(page.getByTestId('ecran-objectif').getByTestId('objectif-moyenne')).toHaveText('15,50');
    await page.evaluate(() => window.dispatchEvent(new Event('dorven-back')));

    // Offline: a deletion is queued, shown as pending, and the record disappears at once.
    serveur.enLigne = false;
    await page.getByTestId('accueil-module1').click();
    await page.getByRole('button', { name: 'Actions pour MAT-2026-0001' }).click();
    await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
    await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Confirmer la suppression' }).click();
    await expect(page.getByTestId('statut-wifi-secondaire')).toHaveText(
      'Hors ligne (brouillons locaux actifs)',
    );
    await expect(page.getByTestId('compteur-brouillons-wifi')).toHaveText('· 1 opération(s) en attente');
    await expect(page.getByRole('button', { name: 'Actions pour MAT-2026-0001' })).toHaveCount(0);
    await page.screenshot({ path: info.outputPath('banniere-hors-ligne-375.png') });

    serveur.enLigne = true;
    await page.getByTestId('btn-sync-wifi-maintenant').click();
    await expect(page.getByTestId('compteur-brouillons-wifi')).toHaveCount(0);
    expect(serveur.mutations.at(-1)).toMatchObject({
      type: 'delete',
      table: 'matieres_programme',
      id: 'mat-1',
    });
    serveur.tables.matieres_programme = [matiere('mat-2', 'MAT-2026-0002', 'Physique', 1)];

    // A conflict: the owner changed the record meanwhile.
    await page.getByTestId('btn-sync-wifi-maintenant').click();
    await page.getByRole('button', { name: 'Actions pour MAT-2026-0002' }).click();
    await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
    await page.getByRole('button', { name: 'Modifier', exact: true }).click();
    await page.getByLabel('Coefficient *', { exact: true }).fill('6');
    serveur.conflit = { ...serveur.tables.matieres_programme[0], coefficient: 3, version_enregistrement: 2 };
    await page.getByRole('button', { name: 'Mettre à jour' }).click();
    const dialogue = page.getByTestId('modal-conflits-sync');
    await expect(dialogue).toBeVisible();
    await expect(dialogue).toContainText('Conflit Wi-Fi (HTTP 409)');
    await expect(dialogue.locator('tr.dorven-conflit-differe')).toHaveText([/Coefficient\s*6\s*3/]);
    await page.screenshot({ path: info.outputPath('conflit-375.png') });
    await page.getByTestId('conflit-reporter').click();
    await expect(dialogue).toHaveCount(0);
    await page.getByTestId('btn-conflits-wifi').click();
    await expect(dialogue).toBeVisible();
    await page.getByTestId('conflit-garder-local').click();
    await expect(dialogue).toHaveCount(0);
    expect(serveur.mutations.at(-1)).toMatchObject({
      force: true,
      base_version: 2,
      record: { coefficient: 6 },
    });
  });

  test('ouvre la Formation, réussit une évaluation et télécharge son certificat sans rien envoyer', async ({
    page,
  }) => {
    test.setTimeout(90_000);
    const serveur = await installerServeur(page);
    serveur.premierAcces = false;
    await page.setViewportSize({ width: 1280, height: 800 });
    await connecterCollaborateur(page);

    await page.getByTestId('nav-formation').click();
    const ecran = page.getByTestId('ecran-formation');
    await expect(ecran).toContainText('Apprenant : Awa Tuteur');
    await expect(ecran).toContainText('0 module(s) réussi(s) sur 5');

    await page.getByTestId('evaluer-module1').click();
    const questions = page.getByTestId('quiz-formation').locator('fieldset');
    await expect(questions).toHaveCount(5);
    // The right option of q1 to q5, whatever the module.
    for (const [i, bonne] of [0, 1, 1, 0, 1].entries())
      await questions.nth(i).getByRole('radio').nth(bonne).check();
    await page.getByTestId('soumettre-quiz-formation').click();
    await expect(ecran.getByRole('status')).toContainText(
      'Évaluation réussie pour « Matières, programme et chapitres » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !',
    );
    await expect(ecran).toContainText('1 module(s) réussi(s) sur 5');

    await page.getByTestId('certificat-module1').click();
    const fenetre = page.getByRole('dialog', { name: 'Titre officiel DORVEN' });
    await expect(fenetre).toContainText('CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE');
    const certificat = page.waitForEvent('download');
    await fenetre.getByTestId('telecharger-titre-pdf').click();
    expect((await certificat).suggestedFilename()).toMatch(/^Certificat-DORVEN-CERT-BAC-MODULE1-\d{4}\.pdf$/);
    // The training progress is the visit's own: nothing reached the owner's device.
    expect(serveur.mutations).toEqual([]);
  });

  test('dit ses refus de connexion en clair', async ({ page }) => {
    test.setTimeout(90_000);
    const serveur = await installerServeur(page);
    serveur.premierAcces = false;
    await page.goto(`${ORIGINE}/rejoindre-equipe?invite=000000`);
    await page.getByTestId('btn-verifier-invitation-wifi').click();
    await expect(page.getByTestId('erreur-rejoindre')).toHaveText(
      "Code d'invitation introuvable sur l'appareil maître.",
    );
    await page.getByTestId('wifi-input-code').fill('0425');
    await page.getByTestId('btn-verifier-invitation-wifi').click();
    await expect(page.getByTestId('erreur-rejoindre')).toHaveText(
      "Saisissez le code d'invitation à 6 chiffres fourni par le Propriétaire.",
    );
    serveur.enLigne = false;
    await page.getByTestId('wifi-input-code').fill('042517');
    await page.getByTestId('btn-verifier-invitation-wifi').click();
    await expect(page.getByTestId('erreur-rejoindre')).toHaveText(
      "Impossible de joindre l'appareil maître sur le réseau Wi-Fi local.",
    );
    serveur.enLigne = true;
    await page.getByTestId('btn-verifier-invitation-wifi').click();
    await page.getByTestId('wifi-login-mdp').fill('personnel2');
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await expect(page.getByTestId('erreur-rejoindre')).toHaveText('Saisissez votre code PIN à 6 chiffres.');
    await page.getByTestId('wifi-login-pin').fill('999999');
    serveur.refusConnexion = 'Identifiant, mot de passe ou PIN incorrect.';
    await page.getByTestId('btn-connexion-collaborateur-wifi').click();
    await expect(page.getByTestId('erreur-rejoindre')).toHaveText(
      'Identifiant, mot de passe ou PIN incorrect.',
      { timeout: 60_000 },
    );
    await expect(page.getByTestId('banniere-wifi-secondaire')).toHaveCount(0);
  });

  test("montre son état, lit sous condition et perd sa session dès que le Propriétaire révoque l'accès", async ({
    page,
  }, info) => {
    test.setTimeout(90_000);
    const serveur = await installerServeur(page);
    serveur.premierAcces = false;
    await connecterCollaborateur(page);

    await expect(page.getByTestId('kpi-mode-collaborateur')).toHaveText('Wi-Fi synchronisé');
    await expect(page.getByText('Mode collaborateur', { exact: true })).toBeVisible();
    const cadenas = page.getByTestId('bouton-verrouiller');
    await expect(cadenas).toHaveAccessibleName('Déconnecter la session Wi-Fi');
    await expect(cadenas).toHaveAttribute('title', 'Déconnexion (tuteur1)');
    await page.screenshot({ path: info.outputPath('carte-mode-collaborateur-375.png'), fullPage: true });
    expect(await bandeauApresDefilement(page), 'téléphone').toEqual({
      defile: true,
      haut: 0,
      sousEntete: false,
    });
    await page.setViewportSize({ width: 1280, height: 800 });
    expect(await bandeauApresDefilement(page), 'bureau').toEqual({
      defile: true,
      haut: 0,
      sousEntete: false,
    });
    await page.screenshot({ path: info.outputPath('carte-mode-collaborateur-1280.png') });

    // Nothing changed on the owner's side: the next reads are conditional and answered 304.
    await page.getByTestId('btn-sync-wifi-maintenant').click();
    await expect.poll(() => serveur.reponses304).toBeGreaterThan(0);
    expect(serveur.conditions[0]).toBeNull();
    expect(serveur.conditions.at(-1)).toMatch(/^"/);
    await expect(page.getByTestId('accueil-module1')).toContainText('1');

    serveur.enLigne = false;
    await page.getByTestId('btn-sync-wifi-maintenant').click();
    await expect(page.getByTestId('kpi-mode-collaborateur')).toHaveText('Hors ligne');
    serveur.enLigne = true;
    await page.getByTestId('btn-sync-wifi-maintenant').click();
    await expect(page.getByTestId('kpi-mode-collaborateur')).toHaveText('Wi-Fi synchronisé');

    serveur.revoque = true;
    await page.getByTestId('btn-sync-wifi-maintenant').click();
    await expect(page.getByTestId('erreur-rejoindre')).toHaveText('Session révoquée par le Propriétaire.');
    await expect(page.getByTestId('banniere-wifi-secondaire')).toHaveCount(0);
    expect(await page.evaluate(() => sessionStorage.getItem('dorven-wifi-secondary-token'))).toBeNull();
  });

  test('ferme la session après 5 minutes sans saisie', async ({ page }) => {
    test.setTimeout(90_000);
    const serveur = await installerServeur(page);
    serveur.premierAcces = false;
    await page.clock.install();
    await connecterCollaborateur(page);

    await page.clock.runFor(4 * 60_000);
    await expect(page.getByTestId('banniere-wifi-secondaire')).toBeVisible();
    await page.mouse.click(10, 400);
    await page.clock.runFor(4 * 60_000);
    await expect(page.getByTestId('banniere-wifi-secondaire')).toBeVisible();
    await page.clock.runFor(75_000);
    await expect(page.getByTestId('erreur-rejoindre')).toHaveText(
      "Session Wi-Fi expirée après 5 minutes d'inactivité.",
    );
    expect(await page.evaluate(() => sessionStorage.getItem('dorven-wifi-secondary-token'))).toBeNull();
  });

  test("dit quels changements faits hors ligne l'appareil maître a refusés et en garde le contenu jusqu'à la fermeture", async ({
    page,
  }, info) => {
    test.setTimeout(90_000);
    const serveur = await installerServeur(page);
    serveur.premierAcces = false;
    await connecterCollaborateur(page);

    serveur.enLigne = false;
    await page.getByTestId('accueil-module1').click();
    await page.getByRole('button', { name: 'Actions pour MAT-2026-0001' }).click();
    await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
    await page.getByRole('button', { name: 'Modifier', exact: true }).click();
    await page.getByLabel('Coefficient *', { exact: true }).fill('7');
    await page.getByRole('button', { name: 'Mettre à jour' }).click();
    await expect(page.getByTestId('compteur-brouillons-wifi')).toHaveText('· 1 opération(s) en attente');

    serveur.enLigne = true;
    serveur.refus = { statut: 413, erreur: 'Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.' };
    await page.getByTestId('btn-sync-wifi-maintenant').click();
    await expect(page.getByTestId('compteur-brouillons-wifi')).toHaveCount(0);
    const message = page.getByTestId('message-refus-wifi');
    const texte =
      "1 modification en attente refusée par l'appareil maître et retirée de la file : Programme · Fiche Matière / Chapitre Bac — MAT-2026-0001 (Fiche trop volumineuse : 256 Kio au plus une fois enregistrée.).";
    await expect(message).toHaveText(texte);
    await expect(message).toHaveRole('alert');
    await page.getByText('Voir le contenu refusé').click();
    await expect(page.getByTestId('contenu-refus-wifi').locator('dl > div')).toContainText([
      /Code matière\s*MAT-2026-0001/,
      /Coefficient\s*7/,
    ]);
    await page.screenshot({ path: info.outputPath('refus-file-375.png'), fullPage: true });
    const axe = await new AxeBuilder({ page }).include('.dorven-refus-wifi').analyze();
    expect(
      axe.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
    ).toEqual([]);

    // Still there after the page is loaded again, and after later syncs.
    await page.reload();
    await expect(page.getByTestId('banniere-wifi-secondaire')).toBeVisible({ timeout: 60_000 });
    await page.getByTestId('btn-sync-wifi-maintenant').click();
    await expect(message).toHaveText(texte);

    await page.getByTestId('fermer-refus-wifi').click();
    await expect(message).toHaveCount(0);
    expect(await page.evaluate(() => localStorage.getItem('dorven-wifi-refusees'))).toBeNull();
  });

  test("garde la file stockée et un changement hors ligne quand l'onglet est tué aussitôt", async ({
    page,
    context,
  }) => {
    test.setTimeout(120_000);
    const serveur = await installerServeur(page);
    serveur.premierAcces = false;
    // A queue left by an earlier visit: one JSON array under its key, oldest first.
    await page.goto(`${ORIGINE}/rejoindre-equipe?invite=042517`);
    await page.evaluate(() =>
      localStorage.setItem(
        'dorven-wifi-offline-queue',
        JSON.stringify([
          {
            op_uuid: 'ancienne-1',
            type: 'delete',
            table: 'annales_bacs_blancs',
            id: 'ann-1',
            cree_le: '2026-12-14T20:00:00.000Z',
          },
        ]),
      ),
    );
    await connecterCollaborateur(page);
    await expect(page.getByTestId('compteur-brouillons-wifi')).toHaveText('· 1 opération(s) en attente');

    serveur.enLigne = false;
    await page.getByTestId('accueil-module1').click();
    await page.getByRole('button', { name: 'Actions pour MAT-2026-0001' }).click();
    await page.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
    await page.getByRole('button', { name: 'Supprimer', exact: true }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Confirmer la suppression' }).click();
    await expect(page.getByTestId('compteur-brouillons-wifi')).toHaveText('· 2 opération(s) en attente');
    // The tab's renderer dies at once: nothing that runs on leaving the page gets a chance.
    const tuee = page.waitForEvent('crash');
    const cdp = await context.newCDPSession(page);
    void cdp.send('Page.crash').catch(() => undefined);
    await tuee;

    const onglet = await context.newPage();
    const retrouve = await installerServeur(onglet);
    retrouve.premierAcces = false;
    await connecterCollaborateur(onglet);
    await expect(onglet.getByTestId('compteur-brouillons-wifi')).toHaveText('· 2 opération(s) en attente');
    await onglet.getByTestId('btn-sync-wifi-maintenant').click();
    await expect(onglet.getByTestId('compteur-brouillons-wifi')).toHaveCount(0);
    expect(retrouve.mutations.map((m) => [m.type, m.table, m.id])).toEqual([
      ['delete', 'annales_bacs_blancs', 'ann-1'],
      ['delete', 'matieres_programme', 'mat-1'],
    ]);
    expect(retrouve.mutations[0]).toMatchObject({ op_uuid: 'ancienne-1' });
    expect(
      await onglet.evaluate(() =>
        Object.keys(localStorage).filter((c) => c.startsWith('dorven-wifi-offline-queue')),
      ),
    ).toEqual([]);
  });

  test('deux onglets ouverts : chacun suit la file de l’autre, et fermer l’un ne perd pas ses changements', async ({
    page,
    context,
  }) => {
    test.setTimeout(120_000);
    const premier = await installerServeur(page);
    premier.premierAcces = false;
    await connecterCollaborateur(page);
    const onglet = await context.newPage();
    const second = await installerServeur(onglet);
    second.premierAcces = false;
    await connecterCollaborateur(onglet);
    premier.enLigne = false;
    second.enLigne = false;

    const supprimer = async (p: Page, module: string, code: string) => {
      await p.getByTestId(`accueil-${module}`).click();
      await p.getByRole('button', { name: `Actions pour ${code}` }).click();
      await p.getByRole('button', { name: 'Ouvrir la fiche détaillée' }).click();
      await p.getByRole('button', { name: 'Supprimer', exact: true }).click();
      await p.getByRole('alertdialog').getByRole('button', { name: 'Confirmer la suppression' }).click();
    };
    await supprimer(page, 'module1', 'MAT-2026-0001');
    await expect(page.getByTestId('compteur-brouillons-wifi')).toHaveText('· 1 opération(s) en attente');
    // The other tab sees it at once, and its own change goes after it.
    await expect(onglet.getByTestId('compteur-brouillons-wifi')).toHaveText('· 1 opération(s) en attente');
    await supprimer(onglet, 'module3', 'ANN-2026-0001');
    await expect(onglet.getByTestId('compteur-brouillons-wifi')).toHaveText('· 2 opération(s) en attente');
    await expect(page.getByTestId('compteur-brouillons-wifi')).toHaveText('· 2 opération(s) en attente');

    await page.close();
    second.enLigne = true;
    await onglet.getByTestId('btn-sync-wifi-maintenant').click();
    await expect(onglet.getByTestId('compteur-brouillons-wifi')).toHaveCount(0);
    expect(second.mutations.map((m) => [m.type, m.table, m.id])).toEqual([
      ['delete', 'matieres_programme', 'mat-1'],
      ['delete', 'annales_bacs_blancs', 'ann-1'],
    ]);
  });
});
