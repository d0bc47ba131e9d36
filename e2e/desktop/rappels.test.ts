import { spawn, type ChildProcess } from 'node:child_process';
import { createInterface } from 'node:readline';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { attendrePresent, cliquerDans } from './actions-page';
import { ApplicationBureau } from './application-bureau';
import { creerProprietaire } from './proprietaire';
import { attendre, type SessionWebDriver } from './webdriver';

// The desktop reminders on a private session bus of their own: `dbus-monitor` sees every Notify call the
// application makes to the desktop's notification service.

// A planned session starting `minutes` from now: its reminder moment (30 minutes before) has passed, so it
// is due at once. Written as another window would, then announced, so the page reads it again.
const ECRIRE_SEANCE = `
  const [code, matiere, minutes, fin] = arguments;
  const debut = new Date(Date.now() + minutes * 60000);
  const deux = (n) => String(n).padStart(2, '0');
  const seance = {
    id: 'essai-' + code,
    code_seance: code,
    date_seance: deux(debut.getDate()) + '/' + deux(debut.getMonth() + 1) + '/' + debut.getFullYear(),
    code_matiere: matiere,
    type_revision: 'Fiche de synthèse',
    theme_revise: 'Dosages acido-basiques',
    creneau_horaire: debut.getHours() + 'h' + deux(debut.getMinutes()),
    duree_minutes: 60,
    statut: 'Planifié',
    version_enregistrement: 1,
    est_formation: false,
  };
  const ouverture = indexedDB.open('dorven_com_dorven_preparation_bac');
  ouverture.onerror = () => fin(null);
  ouverture.onsuccess = () => {
    const transaction = ouverture.result.transaction('planning_revisions', 'readwrite');
    transaction.objectStore('planning_revisions').put(seance);
    transaction.oncomplete = () => {
      ouverture.result.close();
      const canal = new BroadcastChannel('dorven-tables-modifiees');
      canal.postMessage({ base: 'dorven_com_dorven_preparation_bac', tables: ['planning_revisions'] });
      canal.close();
      fin(seance.creneau_horaire);
    };
  };`;

describe('les rappels du bureau', () => {
  let bus: ChildProcess;
  let moniteur: ChildProcess;
  let application: ApplicationBureau;
  let session: SessionWebDriver;
  let appels = '';

  const cliquer = (selecteur: string) => cliquerDans(session, selecteur);
  const notifie = (texte: string) => appels.includes(texte);

  beforeAll(async () => {
    // The bus daemon's own chatter (activating the accessibility bus) is not the test's business.
    bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    const adresse = await new Promise<string>((fin) =>
      createInterface({ input: bus.stdout! }).once('line', (ligne) => fin(ligne.trim())),
    );
    moniteur = spawn(
      'dbus-monitor',
      ['--address', adresse, "type='method_call',interface='org.freedesktop.Notifications',member='Notify'"],
      { stdio: ['ignore', 'pipe', 'inherit'] },
    );
    moniteur.stdout!.setEncoding('utf8').on('data', (morceau: string) => {
      appels += morceau;
    });
    application = await ApplicationBureau.demarrer({ DBUS_SESSION_BUS_ADDRESS: adresse });
    session = await application.lancer();
    await creerProprietaire(session);
  }, 120_000);

  afterAll(async () => {
    await session?.fermer().catch(() => undefined);
    await application?.arreter();
    moniteur?.kill();
    bus?.kill();
  });

  it('montre une notification pour une séance qui commence dans moins de 30 minutes', async () => {
    const heure = await session.executerAsync<string>(ECRIRE_SEANCE, 'REV-ESSAI-1', 'MAT-BAC-002', 20);
    expect(heure).toMatch(/^\d{1,2}h\d{2}$/);
    await attendre(
      async () => notifie(`string "Séance à ${heure.replace(/h00$/, 'h')} : MAT-BAC-002"`),
      30_000,
    );
    expect(appels).toContain('string "Fiche de synthèse · 1 h · Dosages acido-basiques"');
    // Clicking the notification is its default action.
    expect(appels).toMatch(/array \[\s*string "default"/);
  });

  it("ne montre rien quand l'interrupteur des paramètres est coupé", async () => {
    await cliquer('button[aria-label="Paramètres"]');
    await cliquer('[data-testid="interrupteur-rappels"]');
    await attendre(() =>
      session.executer<boolean>(
        `return document.querySelector('[data-testid="interrupteur-rappels"]').checked === false;`,
      ),
    );
    await session.executerAsync<string>(ECRIRE_SEANCE, 'REV-ESSAI-2', 'MAT-BAC-003', 20);
    // Once "Ma semaine" shows the session, the page has read it: a reminder would have been sent by now.
    await cliquer('[data-testid="nav-semaine"]');
    await attendrePresent(session, '[data-testid="semaine-element-REV-ESSAI-2"]', 30_000);
    expect(notifie(': MAT-BAC-003"')).toBe(false);

    // Switched on again, the held-back reminder is shown: only the switch kept it back.
    await cliquer('button[aria-label="Paramètres"]');
    await cliquer('[data-testid="interrupteur-rappels"]');
    await attendre(async () => notifie(': MAT-BAC-003"'), 30_000);
    expect(appels.match(/: MAT-BAC-002"/g)).toHaveLength(1);
  });
});
