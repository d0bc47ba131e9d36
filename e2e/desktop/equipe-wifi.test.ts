import { pbkdf2Sync, randomBytes, randomUUID } from 'node:crypto';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { ApplicationBureau } from './application-bureau';
import { creerProprietaire } from './proprietaire';
import { LIRE_TABLE, OUTILS } from './scripts-page';
import { attendre, etapes, type SessionWebDriver } from './webdriver';

// The owner's real window shares its data; a collaborator's browser is played by plain HTTP from this test,
// always towards 127.0.0.1.

function hacher(secret: string, selHex: string): string {
  return pbkdf2Sync(secret, Buffer.from(selHex, 'hex'), 600_000, 32, 'sha256').toString('hex');
}

async function poster(base: string, chemin: string, corps: unknown, jeton?: string) {
  const reponse = await fetch(`${base}${chemin}`, {
    signal: AbortSignal.timeout(10_000),
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(jeton ? { Authorization: `Bearer ${jeton}` } : {}) },
    body: JSON.stringify(corps),
  });
  return { statut: reponse.status, corps: (await reponse.json()) as Record<string, unknown> };
}

describe('le partage Wi-Fi depuis la fenêtre du propriétaire', () => {
  let application: ApplicationBureau;
  let session: SessionWebDriver;

  beforeAll(async () => {
    application = await ApplicationBureau.demarrer();
    session = await application.lancer();
    await session.redimensionner(1280, 900);
  });

  afterAll(async () => {
    await session?.fermer().catch(() => undefined);
    await application?.arreter();
  });

  it('un collaborateur rejoint, se connecte, envoie une fiche qui arrive chez le propriétaire', async () => {
    const page = session;
    const etape = etapes();
    const js = <T>(corps: string) => page.executer<T>(`return (function(){ ${corps} })();`);

    await etape('création du propriétaire', async () => {
      await creerProprietaire(page);
      await page.executer(OUTILS);
      await js("__essai.cliquer('nav-equipe'); return true;");
      await attendre(() => js<boolean>("return !!__essai.el('btn-toggle-wifi');"));
    });

    const base = await etape('démarrage du serveur', async () => {
      await js("__essai.cliquer('btn-toggle-wifi'); return true;");
      const badge = await attendre(async () => {
        const texte = await js<string | null>("return __essai.texte('badge-serveur-wifi');");
        return texte?.startsWith('Actif · http://') ? texte : null;
      });
      return `http://127.0.0.1:${Number(/:(\d+)$/.exec(badge ?? '')?.[1])}`;
    });

    const code = await etape('création du collaborateur', async () => {
      await js(`
        __essai.saisir('collab-nom', 'Awa Tuteur');
        __essai.saisir('collab-id', 'Tuteur1');
        __essai.saisir('collab-mdp', 'initial1');
        __essai.saisir('collab-pin', '111111');
        return true;`);
      // The form stays disabled until the server's start has finished on the page's side too.
      await attendre(() => js<boolean>("return !__essai.el('btn-creer-collab').disabled;"));
      await js("__essai.cliquer('btn-creer-collab'); return true;");
      return attendre(() => js<string | null>("return __essai.texte('code-invitation-genere');"), 60_000);
    });
    expect(code).toMatch(/^\d{6}$/);

    // The code shows before the server has it; each refused try counts towards the guessing brake,
    // so the tries are spaced out.
    const rejoint = await etape('rejoindre', () =>
      attendre(
        async () => {
          const r = await poster(base, '/api/wifi/rejoindre', { code, device_label: 'Essai Node' });
          return r.statut === 200 ? r.corps : null;
        },
        30_000,
        400,
      ),
    );
    expect(rejoint).toMatchObject({ ok: true, identifiant: 'tuteur1', premier_acces: true });

    const jeton = await etape('premier accès', async () => {
      const sel = String(rejoint?.sel_hex);
      const nouveauSel = randomBytes(16).toString('hex');
      const connexion = await poster(base, '/api/wifi/login', {
        identifiant: 'tuteur1',
        pin_hash_hex: hacher('111111', sel),
        mot_de_passe_hash_hex: hacher('initial1', sel),
        code_invite: code,
        nouveau_sel_hex: nouveauSel,
        nouveau_pin_hash_hex: hacher('222222', nouveauSel),
        nouveau_mdp_hash_hex: hacher('personnel2', nouveauSel),
        device_label: 'Essai Node',
      });
      expect(connexion.statut).toBe(200);
      return String(connexion.corps.token);
    });

    await etape('envoi de la fiche', async () => {
      const envoi = await poster(
        base,
        '/api/wifi/mutate',
        {
          op_uuid: randomUUID(),
          type: 'upsert',
          table: 'budget_bac',
          record: { id: 'fiche-bureau-1', libelle: 'Annales corrigées', montant: 4500 },
        },
        jeton,
      );
      expect(envoi.statut).toBe(200);
    });

    const fiche = await etape('arrivée chez le propriétaire', () =>
      attendre(
        async () =>
          (await page.executerAsync<Record<string, unknown>[] | null>(LIRE_TABLE, 'budget_bac'))?.find(
            (f) => f.id === 'fiche-bureau-1',
          ) ?? null,
        20_000,
      ),
    );
    expect(fiche).toMatchObject({ montant: 4500, est_formation: false });
    await etape('compte personnalisé', () =>
      attendre(
        () =>
          js<boolean>(
            "const l = document.querySelector('tr[data-identifiant=\"tuteur1\"]'); return !!l && l.textContent.includes('Personnalisé');",
          ),
        20_000,
      ),
    );

    await etape('arrêt du serveur', async () => {
      await js("__essai.cliquer('btn-toggle-wifi'); return true;");
      await attendre(async () =>
        (await js<string | null>("return __essai.texte('badge-serveur-wifi');")) === 'Serveur Wi-Fi arrêté'
          ? true
          : null,
      );
      // The stop closes the listening socket at once; a request already on its way may still be answered.
      const ferme = await attendre(
        () =>
          fetch(`${base}/api/wifi/info`, { signal: AbortSignal.timeout(2000) }).then(
            () => false,
            () => true,
          ),
        3000,
      );
      expect(ferme).toBe(true);
    });
  }, 180_000);
});
