// Lists every third-party package the built page carries, with its licence text, so the "À propos" screen
// and the Debian package can name them. A package found in the bundle brings its production dependencies:
// pdfmake ships a prebuilt file that already holds pdfkit and the rest of its tree.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import type { Plugin } from 'vite';

export interface LogicielTiers {
  readonly nom: string;
  readonly version: string;
  readonly licence: string;
  readonly role: string;
  readonly texte: string;
}

interface Paquet {
  readonly name: string;
  readonly version: string;
  readonly license?: string;
  readonly author?: string | { readonly name?: string };
  readonly dependencies?: Record<string, string>;
}

const FICHIERS_LICENCE = /^(licen[cs]e|copying)(\.(md|txt))?$/i;

function lirePaquet(dossier: string): Paquet {
  return JSON.parse(readFileSync(join(dossier, 'package.json'), 'utf8')) as Paquet;
}

function texteLicence(dossier: string): string | null {
  const nom = readdirSync(dossier).find((f) => FICHIERS_LICENCE.test(f));
  return nom ? readFileSync(join(dossier, nom), 'utf8') : null;
}

/** The package folder holding a bundled module, or null for the page's own sources. */
function dossierPaquet(racineModules: string, idModule: string): string | null {
  const chemin = idModule.replace(/^\0/, '').split('?')[0] ?? '';
  const i = chemin.lastIndexOf('/node_modules/');
  if (i < 0) return null;
  const reste = chemin.slice(i + '/node_modules/'.length).split('/');
  const [premier = '', second = ''] = reste;
  const nom = premier.startsWith('@') ? `${premier}/${second}` : premier;
  return join(racineModules, nom);
}

function nomFichier(paquet: { readonly nom: string; readonly version: string }): string {
  return `${paquet.nom.replace(/^@/, '')}-${paquet.version}`.replace(/[^A-Za-z0-9._-]+/g, '-') + '.txt';
}

/**
 * `extras`: what the bundle cannot reveal (fonts referenced from the stylesheet or embedded in a prebuilt
 * file).
 */
export function licencesTierces(racine: string, extras: readonly LogicielTiers[]): Plugin {
  const racineModules = resolve(racine, 'node_modules');
  return {
    name: 'dorven-licences-tierces',
    apply: 'build',
    generateBundle(_options, bundle) {
      const dossiers = new Set<string>();
      for (const sortie of Object.values(bundle)) {
        if (sortie.type !== 'chunk') continue;
        for (const id of sortie.moduleIds) {
          const dossier = dossierPaquet(racineModules, id);
          if (dossier && existsSync(join(dossier, 'package.json'))) dossiers.add(dossier);
        }
      }
      const aVoir = [...dossiers];
      while (aVoir.length > 0) {
        const dossier = aVoir.pop() as string;
        for (const dependance of Object.keys(lirePaquet(dossier).dependencies ?? {})) {
          const sous = join(racineModules, dependance);
          if (existsSync(join(sous, 'package.json')) && !dossiers.has(sous)) {
            dossiers.add(sous);
            aVoir.push(sous);
          }
        }
      }
      const paquets = [...dossiers].map((dossier): LogicielTiers => {
        const p = lirePaquet(dossier);
        if (!p.license) this.error(`Licence non déclarée par ${p.name} (${dirname(dossier)}).`);
        // A few packages declare their licence without shipping its text; say so rather than invent one.
        const texte =
          texteLicence(dossier) ??
          `${p.name} ${p.version} : licence ${p.license}, déclarée dans son package.json` +
            `${p.author ? ` (auteur : ${typeof p.author === 'string' ? p.author : p.author.name})` : ''} ; ` +
            'le paquet ne fournit pas de texte de licence séparé.\n';
        return { nom: p.name, version: p.version, licence: String(p.license), role: '', texte };
      });
      const connus = new Set(paquets.map((p) => p.nom));
      const tous = [...paquets, ...extras.filter((e) => !connus.has(e.nom))].sort((a, b) =>
        a.nom.localeCompare(b.nom),
      );
      for (const paquet of tous) {
        this.emitFile({ type: 'asset', fileName: `licences/${nomFichier(paquet)}`, source: paquet.texte });
      }
      const liste = tous.map(({ nom, version, licence, role }) => ({
        nom,
        version,
        licence,
        role,
        fichier: `licences/${nomFichier({ nom, version })}`,
      }));
      this.emitFile({
        type: 'asset',
        fileName: 'licences/tierces.json',
        source: `${JSON.stringify(liste, null, 2)}\n`,
      });
    },
  };
}
