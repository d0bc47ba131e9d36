// Starts WebKitWebDriver with the automation build of the desktop application, for one test file, in
// a throw-away home folder so that storage and saved files never touch the real user's.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { SessionWebDriver, attendre } from './webdriver';

export const EXECUTABLE_AUTOMATISATION = resolve(
  import.meta.dirname,
  '../../build/dorven-preparation-bac-automation',
);

function portLibre(): Promise<number> {
  return new Promise((fin, echec) => {
    const serveur = createServer();
    serveur.once('error', echec);
    serveur.listen(0, '127.0.0.1', () => {
      const adresse = serveur.address();
      const port = typeof adresse === 'object' && adresse ? adresse.port : 0;
      serveur.close(() => fin(port));
    });
  });
}

export class ApplicationBureau {
  private constructor(
    private readonly pilote: ChildProcess,
    private readonly base: string,
    readonly dossierPersonnel: string,
  ) {}

  // The application inherits the driver's environment, so the home folder (and any variable a test adds,
  // such as a private session bus) is set here.
  static async demarrer(variables: NodeJS.ProcessEnv = {}): Promise<ApplicationBureau> {
    const dossierPersonnel = mkdtempSync(join(tmpdir(), 'dorven-bureau-'));
    const port = await portLibre();
    const environnement: NodeJS.ProcessEnv = { ...process.env, ...variables, HOME: dossierPersonnel };
    for (const variable of ['XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_CONFIG_HOME', 'XDG_DOCUMENTS_DIR']) {
      delete environnement[variable];
    }
    const pilote = spawn('WebKitWebDriver', [`--port=${port}`], {
      env: environnement,
      stdio: 'ignore',
    });
    const base = `http://127.0.0.1:${port}`;
    await attendre(async () => {
      const statut = await fetch(`${base}/status`);
      return statut.ok;
    });
    return new ApplicationBureau(pilote, base, dossierPersonnel);
  }

  // Launches the application and waits until the page has rendered its first screen.
  async lancer(): Promise<SessionWebDriver> {
    const session = await SessionWebDriver.ouvrir(this.base, {
      'webkitgtk:browserOptions': { binary: EXECUTABLE_AUTOMATISATION, args: [] },
    });
    await attendre(
      () =>
        session.executer<boolean>(
          "return document.readyState === 'complete' && !!document.querySelector('#root > *');",
        ),
      // A first start on a loaded machine builds WebKit's caches.
      60_000,
    );
    return session;
  }

  async arreter(): Promise<void> {
    if (this.pilote.exitCode === null) {
      const fin = new Promise((termine) => this.pilote.once('exit', termine));
      this.pilote.kill('SIGTERM');
      await fin;
    }
    rmSync(this.dossierPersonnel, { recursive: true, force: true });
  }
}
