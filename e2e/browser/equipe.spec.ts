import { execFileSync } from 'node:child_process';
import { expect, test, type Page } from '@playwright/test';
import { entrerDansApplication } from './outils';
import { creer, installerFauxHote, URL_BASE } from './outils-equipe';

// The team screen over the real local database, with a fake desktop host standing in for the LAN server.

async function ajouterSession(page: Page, identifiant: string, nom: string, appareil: string): Promise<void> {
  await page.evaluate(
    ({ identifiant, nom, appareil }) => {
      const faux = (window as unknown as { __fauxHote: { sessions: Record<string, unknown>[] } }).__fauxHote;
      faux.sessions.push({
        token: 'ab'.repeat(32),
        identifiant,
        nom_complet: nom,
        role: 'operateur',
        device_label: appareil,
        derniere_activite_ms: new Date(2026, 11, 14, 10, 4, 5).getTime(),
        revoquee: false,
      });
    },
    { identifiant, nom, appareil },
  );
}

async function importer(page: Page, contenu: string): Promise<void> {
  await page.getByTestId('input-importer-paquet-sync').setInputFiles({
    name: 'paquet.json',
    mimeType: 'application/json',
    buffer: Buffer.from(contenu),
  });
}

test.describe('écran Équipe & Wi-Fi', () => {
  test.use({ viewport: { width: 1280, height: 900 } });

  test('partage, collaborateurs, invitations, vérification manuelle, révocation et paquets', async ({
    page,
  }, info) => {
    test.setTimeout(90_000);
    await installerFauxHote(page);
    await entrerDansApplication(page);
    await page.getByTestId('nav-equipe').click();
    const message = page.getByTestId('message-equipe');

    await page.getByTestId('btn-toggle-wifi').click();
    await expect(page.getByTestId('badge-serveur-wifi')).toHaveText(`Actif · ${URL_BASE}`);
    await expect(message).toHaveText(
      `Partage Wi-Fi local actif sur ${URL_BASE}. Vos collaborateurs peuvent scanner le QR Code ou ouvrir le lien d'invitation.`,
    );
    await expect(page.getByTestId('btn-toggle-wifi')).toHaveText('Arrêter le partage Wi-Fi');

    await creer(page, 'Awa Tuteur', 'tuteur1', 'secret', '12345');
    await expect(message).toHaveText(
      "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.",
    );
    await page.getByTestId('collab-pin').fill('12a3456');
    await expect(page.getByTestId('collab-pin')).toHaveValue('123456');
    await page.getByTestId('btn-creer-collab').click();
    await expect(message).toHaveText(
      /^Collaborateur créé \(premier accès protégé\)\. Invitation \d{6} valable 15 minutes prête\.$/,
    );
    await expect(page.getByTestId('collab-nom')).toHaveValue('');
    const code = (await page.getByTestId('code-invitation-genere').textContent()) ?? '';
    await expect(page.getByTestId('lien-invitation-genere')).toHaveText(
      `${URL_BASE}/rejoindre-equipe?invite=${code}`,
    );
    await expect(page.getByTestId('qr-invitation-wifi')).toHaveAttribute('alt', `QR Code invitation ${code}`);

    await creer(page, 'Autre', ' Tuteur1 ', 'secret1', '654321');
    await expect(message).toHaveText('Cet identifiant existe déjà sur cet appareil.');
    await creer(page, 'Binta Parent', ' Parent2 ', 'secret2', '222222');
    await expect(message).toContainText('Collaborateur créé');
    const comptes = page.getByTestId('table-comptes');
    await expect(comptes.locator('tr[data-identifiant="parent2"]')).toContainText('À personnaliser');
    // Rows follow the database's order (by id), so the owner's row is found by its role.
    const maitre = comptes.locator('tbody tr', { hasText: 'Propriétaire' });
    await expect(maitre).toContainText('—');
    await expect(maitre).toContainText('Maître');
    await expect(maitre.getByRole('button')).toHaveCount(0);

    const saisie = page.getByTestId('input-rejoindre-code');
    await saisie.fill(code);
    await page.getByTestId('btn-valider-code').click();
    await expect(message).toHaveText(
      `Invitation ${code} vérifiée et validée pour Awa Tuteur (tuteur1). Ce collaborateur peut se connecter.`,
    );
    await expect(saisie).toHaveValue('');
    await saisie.fill(code);
    await page.getByTestId('btn-valider-code').click();
    await expect(message).toHaveText('Cette invitation a déjà été utilisée.');

    const ligne = comptes.locator('tr[data-identifiant="tuteur1"]');
    await ligne.getByRole('button', { name: 'Révoquer' }).click();
    await expect(message).toHaveText('Accès de tuteur1 révoqué immédiatement.');
    await expect(ligne).toContainText('Révoqué');
    await expect(ligne.getByRole('button', { name: 'Inviter (15 min)' })).toHaveCount(0);
    await ligne.getByRole('button', { name: 'Réactiver' }).click();
    await expect(message).toHaveText('Compte tuteur1 réactivé.');
    await expect(ligne).toContainText('Actif');

    await ajouterSession(page, 'tuteur1', 'Awa Tuteur', 'Chrome Android');
    const appareils = page.getByTestId('table-appareils');
    await expect(appareils).toContainText('Awa Tuteur (tuteur1)', { timeout: 6000 });
    await expect(appareils).toContainText('10:04:05');
    await expect(page.getByText('Appareils secondaires connectés (1)')).toBeVisible();

    // A current invitation, two collaborators and a connected device: look at it at both widths.
    await page.getByTestId('message-equipe').scrollIntoViewIfNeeded();
    const capture = info.outputPath('equipe-1280.png');
    await page.screenshot({ path: capture, fullPage: true });
    const lien = (await page.getByTestId('lien-invitation-genere').textContent()) ?? '';
    expect(
      execFileSync('zbarimg', ['--raw', '-q', capture], { stdio: ['ignore', 'pipe', 'ignore'] })
        .toString()
        .trim(),
    ).toBe(lien);
    await page.setViewportSize({ width: 375, height: 800 });
    const capture375 = info.outputPath('equipe-375.png');
    await page.screenshot({ path: capture375, fullPage: true });
    expect(
      execFileSync('zbarimg', ['--raw', '-q', capture375], { stdio: ['ignore', 'pipe', 'ignore'] })
        .toString()
        .trim(),
    ).toBe(lien);
    // On a phone each account and device is a card: nothing reaches past the screen's edge, every row's
    // actions are in reach and each value says which column it belongs to.
    for (const table of [comptes, appareils]) {
      const cadre = await table.boundingBox();
      expect((cadre?.x ?? 0) + (cadre?.width ?? Infinity)).toBeLessThanOrEqual(375);
    }
    const revoquer = ligne.getByRole('button', { name: 'Révoquer' });
    await ligne.scrollIntoViewIfNeeded();
    await expect(revoquer).toBeInViewport({ ratio: 1 });
    expect(
      await ligne
        .locator('td')
        .evaluateAll((cases) => cases.map((c) => getComputedStyle(c, '::before').content)),
    ).toEqual(['Identifiant', 'Nom', 'Rôle', 'Premier accès', 'Statut', 'Actions'].map((l) => `"${l}"`));
    await page.setViewportSize({ width: 1280, height: 900 });

    await appareils.getByRole('button', { name: 'Révoquer cet appareil' }).click();
    await expect(message).toHaveText(
      'Appareil « tuteur1 (Chrome Android) » déconnecté et révoqué immédiatement.',
    );
    await expect(page.getByText('Appareils secondaires connectés (0)')).toBeVisible();

    await page.getByTestId('btn-exporter-paquet-sync').click();
    await expect(message).toHaveText(
      /^Paquet de synchronisation exporté \(incluant 0 suppression\(s\)\)\. Fichier enregistré dans : .*sync-bac-\d+\.json$/,
    );
    const exporte = await page.evaluate(() => {
      const faux = (window as unknown as { __fauxHote: { fichiers: { contenuBase64: string }[] } })
        .__fauxHote;
      return faux.fichiers.at(-1)?.contenuBase64 ?? '';
    });
    await importer(page, Buffer.from(exporte, 'base64').toString('utf8'));
    await expect(message).toHaveText(
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
    await importer(page, '{}');
    await expect(message).toHaveText(
      'Synchronisation : 0 ajouté(s), 0 mis à jour, 0 supprimé(s), 0 conflit(s) à arbitrer.',
    );
    await importer(page, '[1,2');
    await expect(message).toHaveText('Fichier de synchronisation invalide.');

    await page.getByTestId('btn-toggle-wifi').click();
    await expect(page.getByTestId('badge-serveur-wifi')).toHaveText('Serveur Wi-Fi arrêté');
  });

  test('ce qui est saisi pendant une création est gardé, et le bouton montre la création en cours', async ({
    page,
  }) => {
    await installerFauxHote(page);
    await entrerDansApplication(page);
    await page.getByTestId('nav-equipe').click();
    await page.getByTestId('btn-toggle-wifi').click();
    await expect(page.getByTestId('badge-serveur-wifi')).toHaveText(`Actif · ${URL_BASE}`);
    type Faux = { retenir(): void; liberer(): void };
    await page.evaluate(() => (window as unknown as { __fauxHote: Faux }).__fauxHote.retenir());

    await creer(page, 'Awa Tuteur', 'tuteur1', 'secret', '123456');
    const bouton = page.getByTestId('btn-creer-collab');
    await expect(bouton).toHaveText('Création…');
    await expect(bouton).toBeDisabled();
    // The invitation is on screen while the creation still waits for its publication.
    await expect(page.getByTestId('code-invitation-genere')).toHaveText(/^\d{6}$/);
    await page.getByTestId('collab-nom').fill('Binta Parent');
    await page.getByTestId('collab-id').fill('parent2');
    await page.evaluate(() => (window as unknown as { __fauxHote: Faux }).__fauxHote.liberer());

    await expect(page.getByTestId('message-equipe')).toHaveText(
      /^Collaborateur créé \(premier accès protégé\)\. Invitation \d{6} valable 15 minutes prête\.$/,
    );
    await expect(bouton).toHaveText('Créer collaborateur & invitation 15 min');
    await expect(bouton).toBeEnabled();
    await expect(page.getByTestId('collab-nom')).toHaveValue('Binta Parent');
    await expect(page.getByTestId('collab-id')).toHaveValue('parent2');
    await expect(page.getByTestId('collab-mdp')).toHaveValue('');
    await expect(page.getByTestId('collab-pin')).toHaveValue('');
  });

  test('un conflit de paquet reste en attente après « Reporter » et un rechargement', async ({ page }) => {
    await entrerDansApplication(page);
    await page.getByTestId('nav-equipe').click();
    const fiche = (montant: number) =>
      JSON.stringify({
        tables: {
          budget_bac: [
            { id: 'fiche-conflit-1', version_enregistrement: 2, op_uuid: 'x', montant, est_formation: false },
          ],
        },
      });
    await importer(page, fiche(100));
    await expect(page.getByTestId('message-equipe')).toContainText('1 ajouté(s)');
    await importer(page, fiche(250));
    const dialogue = page.getByTestId('modal-conflits-sync');
    await expect(dialogue).toContainText('Conflit de synchronisation (1 restant)');
    await expect(dialogue).toContainText('Conflit paquet local (.json)');
    await dialogue.getByRole('button', { name: 'Reporter' }).click();
    await expect(dialogue).toHaveCount(0);

    await page.reload();
    await entrerDansApplication(page);
    await expect(page.getByTestId('modal-conflits-sync')).toBeVisible();
    // Escape postpones like "Reporter"; the header keeps the way back to the dialog on every screen.
    await page.keyboard.press('Escape');
    await expect(page.getByTestId('modal-conflits-sync')).toHaveCount(0);
    await page.getByRole('banner').getByTestId('btn-conflits-en-attente').click();
    await page.getByTestId('conflit-prendre-distant').click();
    await expect(page.getByTestId('modal-conflits-sync')).toHaveCount(0);
    await expect(page.getByTestId('message-conflits')).toHaveText(
      'Conflit résolu sur fiche-conf (version distante appliquée).',
    );
    await expect(page.getByTestId('btn-conflits-en-attente')).toHaveCount(0);
  });
});
