// A minimal W3C WebDriver client over fetch, enough to drive the desktop window through
// WebKitWebDriver: sessions, scripts and screenshots.

interface ReponseWebDriver<T> {
  value: T;
}

interface ErreurWebDriver {
  error: string;
  message: string;
}

async function requete<T>(url: string, methode: 'GET' | 'POST' | 'DELETE', corps?: unknown): Promise<T> {
  // A driver that stops answering fails the call instead of the whole test's time budget.
  const reponse = await fetch(url, {
    signal: AbortSignal.timeout(45_000),
    method: methode,
    headers: { 'content-type': 'application/json; charset=utf-8' },
    body: corps === undefined ? undefined : JSON.stringify(corps),
  });
  const contenu = (await reponse.json()) as ReponseWebDriver<T | ErreurWebDriver>;
  if (!reponse.ok) {
    const erreur = contenu.value as ErreurWebDriver;
    throw new Error(`WebDriver ${methode} ${url}: ${erreur.error}: ${erreur.message}`);
  }
  return contenu.value as T;
}

export class SessionWebDriver {
  private constructor(
    private readonly base: string,
    readonly id: string,
  ) {}

  static async ouvrir(base: string, capacites: Record<string, unknown>): Promise<SessionWebDriver> {
    const session = await requete<{ sessionId: string }>(`${base}/session`, 'POST', {
      capabilities: { alwaysMatch: capacites },
    });
    return new SessionWebDriver(base, session.sessionId);
  }

  // Runs a script body in the page; its `return` value comes back as JSON.
  executer<T>(script: string, ...args: unknown[]): Promise<T> {
    return requete<T>(`${this.base}/session/${this.id}/execute/sync`, 'POST', { script, args });
  }

  // Runs a script body whose last argument is the callback that ends it.
  executerAsync<T>(script: string, ...args: unknown[]): Promise<T> {
    return requete<T>(`${this.base}/session/${this.id}/execute/async`, 'POST', { script, args });
  }

  titre(): Promise<string> {
    return requete<string>(`${this.base}/session/${this.id}/title`, 'GET');
  }

  adresse(): Promise<string> {
    return requete<string>(`${this.base}/session/${this.id}/url`, 'GET');
  }

  // The handles of the top-level windows the session can see.
  fenetres(): Promise<string[]> {
    return requete<string[]>(`${this.base}/session/${this.id}/window/handles`, 'GET');
  }

  // Asks for a new outer size of the window; the answer is the size the window actually took.
  redimensionner(width: number, height: number): Promise<{ width: number; height: number }> {
    return requete(`${this.base}/session/${this.id}/window/rect`, 'POST', { width, height });
  }

  // The web view's content as PNG bytes.
  async capture(): Promise<Buffer> {
    return Buffer.from(await requete<string>(`${this.base}/session/${this.id}/screenshot`, 'GET'), 'base64');
  }

  // Ends the session, which closes the window and ends the application.
  async fermer(): Promise<void> {
    await requete<unknown>(`${this.base}/session/${this.id}`, 'DELETE');
  }
}

// Waits until `condition` answers something truthy, asking again every `pasMs`.
export async function attendre<T>(condition: () => Promise<T>, delaiMs = 15_000, pasMs = 50): Promise<T> {
  const limite = Date.now() + delaiMs;
  let derniere: unknown;
  while (Date.now() < limite) {
    try {
      const valeur = await condition();
      if (valeur) return valeur;
    } catch (erreur) {
      derniere = erreur;
    }
    await new Promise((fin) => setTimeout(fin, pasMs));
  }
  throw new Error(`Délai dépassé${derniere ? ` : ${String(derniere)}` : ''}`);
}

// Names the step that failed and when, so that a slow machine's failure says where the time went.
export function etapes() {
  const debut = Date.now();
  return async <T>(nom: string, action: () => Promise<T>): Promise<T> => {
    try {
      return await action();
    } catch (erreur) {
      throw new Error(`${nom} (après ${Date.now() - debut} ms) : ${String(erreur)}`);
    }
  };
}
