import { cpSync, existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { defineConfig, type Plugin } from 'vite';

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

export default defineConfig({
  root: resolve(racine, 'assets'),
  base: './',
  publicDir: false,
  plugins: [copierRessourcesFixes()],
  server: { fs: { allow: [racine] } },
  // The PDF worker loads the engine and its fonts as chunks of their own, fetched on its first document.
  worker: { format: 'es' },
  build: {
    outDir: resolve(racine, 'dist'),
    emptyOutDir: true,
    modulePreload: false,
    chunkSizeWarningLimit: 2500,
    assetsInlineLimit: 0,
  },
});
