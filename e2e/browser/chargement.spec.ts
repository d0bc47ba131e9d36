import { expect, test } from '@playwright/test';

test('la page construite se charge sans erreur de console ni violation de la politique de contenu', async ({
  page,
}) => {
  const erreurs: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error') erreurs.push(message.text());
  });
  page.on('pageerror', (erreur) => erreurs.push(erreur.message));
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      console.error(`CSP: ${e.violatedDirective} ${e.blockedURI}`);
    });
  });
  await page.goto('./');
  await expect(page.getByRole('heading', { name: 'DORVEN Préparation Bac Pro' })).toBeVisible();
  await expect(page).toHaveTitle('DORVEN Préparation Bac Pro — Application hors ligne DORVEN');
  expect(await page.evaluate(() => window.isSecureContext)).toBe(true);
  expect(erreurs).toEqual([]);
});

test('les polices et les images du premier écran sont demandées dès l’en-tête, une seule fois chacune', async ({
  page,
}) => {
  const demandes = new Map<string, number>();
  page.on('request', (demande) => demandes.set(demande.url(), (demandes.get(demande.url()) ?? 0) + 1));
  await page.goto('./');
  await expect(page.getByTestId('ecran-initialisation')).toBeVisible();
  const { prechargees, polices, images } = await page.evaluate(async () => {
    await document.fonts.ready;
    const ressources = performance.getEntriesByType('resource') as PerformanceResourceTiming[];
    return {
      prechargees: [...document.querySelectorAll<HTMLLinkElement>('link[rel="preload"]')].map((l) => l.href),
      polices: ressources.filter((r) => r.name.endsWith('.woff2')).map((r) => r.name),
      // The site icon, also the application's logo, is fetched by the browser for its tab as well: left out.
      images: [...document.querySelectorAll('img')]
        .map((i) => i.currentSrc)
        .filter((adresse) => adresse !== document.querySelector<HTMLLinkElement>('link[rel="icon"]')?.href),
    };
  });
  // A face or image drawn by the first screen but not preloaded waits for the script to run before it is
  // fetched; a preload the page does not match (another address, another request mode) is fetched twice.
  expect(polices.length).toBeGreaterThan(0);
  for (const adresse of [...polices, ...images]) expect(prechargees).toContain(adresse);
  for (const adresse of prechargees) expect(demandes.get(adresse), adresse).toBe(1);
});
