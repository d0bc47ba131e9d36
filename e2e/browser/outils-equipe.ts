// The team screen's stand-in for the desktop host, and the steps that make a collaborator with an invitation.
import type { Page } from '@playwright/test';

export const URL_BASE = 'http://127.0.0.1:47820';

/** A fake desktop host answering the LAN server commands, kept on `window.__fauxHote`. */
export async function installerFauxHote(page: Page): Promise<void> {
  await page.addInitScript((urlBase) => {
    const faux = {
      actif: false,
      revision: 1,
      sessions: [] as Record<string, unknown>[],
      fichiers: [] as { nomFichier: string; contenuBase64: string }[],
      snapshots: 0,
      /** While set, publications wait: the test decides when a creation finishes. */
      retenue: null as Promise<void> | null,
      liberer: () => undefined as void,
      retenir() {
        faux.retenue = new Promise((fin) => {
          faux.liberer = () => {
            faux.retenue = null;
            fin();
          };
        });
      },
    };
    const statut = () =>
      JSON.stringify({
        actif: faux.actif,
        ip: '127.0.0.1',
        port: 47820,
        url_base: faux.actif ? urlBase : '',
        sessions: faux.actif ? faux.sessions : [],
        revision: faux.revision,
      });
    Object.assign(window, {
      __fauxHote: faux,
      __DORVEN_INVOKE__: async (commande: string, args: Record<string, unknown>) => {
        switch (commande) {
          case 'etat_serveur_wifi':
            return statut();
          case 'demarrer_serveur_wifi':
            faux.actif = true;
            return statut();
          case 'arreter_serveur_wifi':
            faux.actif = false;
            return JSON.stringify({ ok: true });
          case 'maj_snapshot_wifi':
            if (faux.retenue) await faux.retenue;
            faux.snapshots += 1;
            faux.revision += 1;
            return JSON.stringify({ ok: true, revision: faux.revision });
          case 'tirer_mutations_wifi':
            return JSON.stringify({ mutations: [], sessions: faux.sessions, revision: faux.revision });
          case 'revoquer_session_wifi':
            faux.sessions = faux.sessions.filter((s) => s.token !== args.token);
            return JSON.stringify({ ok: true });
          case 'enregistrer_fichier_local':
            faux.fichiers.push({
              nomFichier: String(args.nomFichier),
              contenuBase64: String(args.contenuBase64),
            });
            return `/home/eleve/Documents/DORVEN Preparation Bac Pro/${String(args.nomFichier)}`;
          default:
            throw new Error(`commande inconnue : ${commande}`);
        }
      },
    });
  }, URL_BASE);
}

/** Fills the collaborator form and creates the account, which also prepares an invitation. */
export async function creer(
  page: Page,
  nom: string,
  identifiant: string,
  mdp: string,
  pin: string,
): Promise<void> {
  await page.getByTestId('collab-nom').fill(nom);
  await page.getByTestId('collab-id').fill(identifiant);
  await page.getByTestId('collab-mdp').fill(mdp);
  await page.getByTestId('collab-pin').fill(pin);
  await page.getByTestId('btn-creer-collab').click();
}
