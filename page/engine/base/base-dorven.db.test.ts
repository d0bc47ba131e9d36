import 'fake-indexeddb/auto';
import { afterEach, describe, expect, it } from 'vitest';
import { base, fabriqueSansSondeSafari14, fermerBase, ouvrirBase } from './base-dorven';

const WEBKITGTK =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15';
const CHROMIUM =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36';
const SAFARI_14_MAC =
  'Mozilla/5.0 (Macintosh; Intel Mac OS X 11_4) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/14.1.1 Safari/605.1.15';
const SAFARI_14_IOS =
  'Mozilla/5.0 (iPhone; CPU iPhone OS 14_6 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/14.1.1 Mobile/15E148 Safari/604.1';

afterEach(() => fermerBase());

describe('the factory handed to Dexie', () => {
  it.each([
    ['WebKitGTK', WEBKITGTK, true],
    ['Chromium', CHROMIUM, true],
    ['Safari 14 on a Mac', SAFARI_14_MAC, false],
    ['Safari 14 on an iPhone', SAFARI_14_IOS, false],
  ])('%s opens without the Safari 14 probe: %s', (_nom, agent, sansSonde) => {
    const options = fabriqueSansSondeSafari14(agent, indexedDB);
    // Dexie runs its probe only when it is handed the global factory itself.
    expect(options.indexedDB !== undefined && options.indexedDB !== indexedDB).toBe(sansSonde);
  });
});

describe('opening through the bound factory', () => {
  it('creates the database on a cold profile and finds its data again after reopening', async () => {
    const nom = `froid-${Date.now()}`;
    expect((await indexedDB.databases()).map((d) => d.name)).not.toContain(nom);
    await ouvrirBase({ nom });
    await base().parametres.put({ cle: 'essai', valeur: 'gardé' });
    fermerBase();
    await ouvrirBase({ nom });
    expect(await base().parametres.get('essai')).toEqual({ cle: 'essai', valeur: 'gardé' });
    expect((await indexedDB.databases()).map((d) => d.name)).toContain(nom);
  });
});
