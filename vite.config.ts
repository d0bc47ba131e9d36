import { cpSync, existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { defineConfig, type Plugin } from 'vite';
import { licencesTierces } from './scripts/licences-tierces.ts';

const racine = import.meta.dirname;

// The icons, logos and site icon are served verbatim under the same paths in development and in the build,
// so the page can refer to them relative to the document whoever serves it (the host or the LAN server).
function copierRessourcesFixes(): Plugin {
  return {
    name: 'dorven-ressources-fixes',
    apply: 'build',
    enforce: 'post',
    // The site icon keeps its fixed name: Vite would otherwise emit a hashed copy under assets/.
    generateBundle(_options, bundle) {
      for (const [nom, sortie] of Object.entries(bundle)) {
        if (/^assets\/favicon-[^/]+\.svg$/.test(nom)) delete bundle[nom];
        else if (nom === 'index.html' && sortie.type === 'asset')
          sortie.source = String(sortie.source).replace(/\.\/assets\/favicon-[^"]+\.svg/, './favicon.svg');
      }
    },
    closeBundle() {
      const dist = resolve(racine, 'dist');
      for (const chemin of ['icones', 'medias', 'favicon.svg']) {
        const source = resolve(racine, 'assets', chemin);
        if (existsSync(source)) cpSync(source, resolve(dist, chemin), { recursive: true });
      }
      // The SIL Open Font License asks every copy of the face to travel with its licence.
      cpSync(
        resolve(racine, 'node_modules/@fontsource/inter/LICENSE'),
        resolve(dist, 'licences/inter-OFL-1.1.txt'),
      );
    },
  };
}

const versionPaquet = (nom: string): string =>
  (
    JSON.parse(readFileSync(resolve(racine, 'node_modules', nom, 'package.json'), 'utf8')) as {
      version: string;
    }
  ).version;

// What the bundle cannot show: the face the stylesheet loads, and the one pdfmake's font file carries.
const LICENCES_HORS_MODULES = [
  {
    nom: 'Inter',
    version: versionPaquet('@fontsource/inter'),
    licence: 'OFL-1.1',
    role: "police de l'interface",
    texte: readFileSync(resolve(racine, 'node_modules/@fontsource/inter/LICENSE'), 'utf8'),
  },
  {
    nom: 'Roboto',
    version: `pdfmake ${versionPaquet('pdfmake')}`,
    licence: 'Apache-2.0',
    role: 'police des documents PDF, fournie avec pdfmake',
    texte: readFileSync('/usr/share/common-licenses/Apache-2.0', 'utf8'),
  },
];

export default defineConfig({
  root: resolve(racine, 'assets'),
  base: './',
  publicDir: false,
  plugins: [copierRessourcesFixes(), licencesTierces(racine, LICENCES_HORS_MODULES)],
  server: { fs: { allow: [racine] } },
  // The PDF worker loads the engine and its fonts as chunks of their own, fetched on its first document.
  worker: { format: 'es' },
  build: {
    outDir: resolve(racine, 'dist'),
    emptyOutDir: true,
    // A later chunk's own imports are fetched alongside it rather than one level at a time, so what the first
    // script leaves to later chunks costs no extra round trip to the screen that needs it (on a collaborator's
    // phone above all). Every engine the page runs in supports module preloads: no polyfill.
    modulePreload: { polyfill: false },
    chunkSizeWarningLimit: 2500,
    assetsInlineLimit: 0,
  },
});
