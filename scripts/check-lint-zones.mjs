// Proves the page's lint walls: every folder the ESLint configuration names exists, and in a temporary copy of
// the page one planted violation per guard is rejected with its own message. A renamed folder or a rule that
// stopped resolving imports would otherwise let every wall pass in silence.
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const racine = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// One row per guard: the files planted (path → content), the file that must be rejected, the rule and a piece
// of the message it must give.
export const VIOLATIONS = [
  {
    nom: 'import cycle',
    fichiers: {
      'page/engine/zz-boucle-a.ts':
        "import { b } from './zz-boucle-b';\nexport const a = (): number => b() + 1;\n",
      'page/engine/zz-boucle-b.ts':
        "import { a } from './zz-boucle-a';\nexport const b = (): number => a() - 1;\n",
    },
    fichier: 'page/engine/zz-boucle-a.ts',
    regle: 'import-x/no-cycle',
    message: 'Dependency cycle detected',
  },
  {
    nom: 'type-only import cycle',
    fichiers: {
      'page/screens/zz-Parent.tsx':
        "import type { Enfant } from './zz-Enfant';\nexport interface Parent {\n  readonly enfant?: Enfant;\n}\n",
      'page/screens/zz-Enfant.tsx':
        "import type { Parent } from './zz-Parent';\nexport interface Enfant {\n  readonly parent?: Parent;\n}\n",
    },
    fichier: 'page/screens/zz-Enfant.tsx',
    regle: 'import-x/no-cycle',
    message: 'Dependency cycle detected',
  },
  {
    nom: 'engine → React',
    fichiers: {
      'page/engine/zz-react.ts': "import { useState } from 'react';\nexport const etat = useState;\n",
    },
    fichier: 'page/engine/zz-react.ts',
    regle: 'no-restricted-imports',
    message: 'Les règles du moteur sont pures : ni React ni Dexie',
  },
  {
    nom: 'engine → engine/base',
    fichiers: {
      'page/engine/zz-base.ts': "import * as base from './base/enregistrements';\nexport const b = base;\n",
    },
    fichier: 'page/engine/zz-base.ts',
    regle: 'import-x/no-restricted-paths',
    message: 'la base (engine/base/) leur est passée en argument',
  },
  {
    nom: 'documents → formation',
    fichiers: {
      'page/documents/zz-formation.ts':
        "import * as titre from '../formation/titre';\nexport const t = titre;\n",
    },
    fichier: 'page/documents/zz-formation.ts',
    regle: 'import-x/no-restricted-paths',
    message: 'documents n’importe que engine, definition et platform.',
  },
  {
    nom: 'security → formation',
    fichiers: {
      'page/security/zz-formation.ts':
        "import * as titre from '../formation/titre';\nexport const t = titre;\n",
    },
    fichier: 'page/security/zz-formation.ts',
    regle: 'import-x/no-restricted-paths',
    message: 'security n’importe ni team, ni formation, ni les écrans.',
  },
  {
    nom: 'platform → engine',
    fichiers: {
      'page/platform/zz-moteur.ts': "import * as dates from '../engine/dates';\nexport const d = dates;\n",
    },
    fichier: 'page/platform/zz-moteur.ts',
    regle: 'import-x/no-restricted-paths',
    message: 'platform est une feuille',
  },
  {
    nom: 'definition → engine',
    fichiers: {
      'page/definition/zz-moteur.ts': "import * as dates from '../engine/dates';\nexport const d = dates;\n",
    },
    fichier: 'page/definition/zz-moteur.ts',
    regle: 'import-x/no-restricted-paths',
    message: 'La définition ne dépend de rien d’autre dans la page.',
  },
];

const GLOB = /[*?{}[\]!]/;

/** The part of a path before its first glob character, which must name something that exists. */
function partieFixe(chemin) {
  const morceaux = chemin.split('/');
  const fin = morceaux.findIndex((m) => GLOB.test(m));
  return (fin < 0 ? morceaux : morceaux.slice(0, fin)).join('/') || '.';
}

/** Every folder or file the configuration names (zones, their exceptions, the `files` of each block). */
export function cheminsNommes(configuration) {
  const chemins = [];
  for (const bloc of configuration) {
    for (const motif of [...(bloc.files ?? []), ...(bloc.ignores ?? [])].flat()) {
      if (typeof motif === 'string' && motif.startsWith('page/')) chemins.push(partieFixe(motif));
    }
    const regle = bloc.rules?.['import-x/no-restricted-paths'];
    for (const zone of Array.isArray(regle) ? (regle[1]?.zones ?? []) : []) {
      const depuis = [zone.from].flat();
      chemins.push(...[zone.target].flat().map(partieFixe), ...depuis.map(partieFixe));
      for (const exception of zone.except ?? []) {
        chemins.push(...depuis.map((d) => partieFixe(join(d, exception))));
      }
    }
  }
  return [...new Set(chemins.map((c) => relative('.', c) || '.'))];
}

/** The named paths missing under `dossier`. */
export function cheminsAbsents(configuration, dossier) {
  return cheminsNommes(configuration).filter((c) => !existsSync(join(dossier, c)));
}

/** Plants every violation in a copy of the page and returns one line per guard that did not hold. */
export function gardesDefaillantes(violations = VIOLATIONS) {
  const copie = mkdtempSync(join(tmpdir(), 'dorven-zones-'));
  try {
    for (const f of ['eslint.config.js', 'tsconfig.json', 'package.json'])
      cpSync(join(racine, f), join(copie, f));
    cpSync(join(racine, 'page'), join(copie, 'page'), { recursive: true });
    symlinkSync(join(racine, 'node_modules'), join(copie, 'node_modules'), 'dir');
    for (const v of violations) {
      for (const [chemin, contenu] of Object.entries(v.fichiers)) {
        mkdirSync(dirname(join(copie, chemin)), { recursive: true });
        writeFileSync(join(copie, chemin), contenu);
      }
    }
    // The zones resolve against the working directory, so ESLint runs inside the copy.
    const cibles = [...new Set(violations.map((v) => v.fichier))];
    const eslint = spawnSync(
      process.execPath,
      [join(racine, 'node_modules/eslint/bin/eslint.js'), '--format', 'json', ...cibles],
      { cwd: copie, encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 },
    );
    let rapport;
    try {
      rapport = JSON.parse(eslint.stdout);
    } catch {
      return [`ESLint n’a pas répondu (statut ${eslint.status}) : ${eslint.stderr.slice(0, 2000)}`];
    }
    const parFichier = new Map(rapport.map((r) => [relative(copie, r.filePath), r.messages]));
    return violations
      .filter((v) => {
        const messages = parFichier.get(v.fichier) ?? [];
        return !messages.some((m) => m.ruleId === v.regle && m.message.includes(v.message));
      })
      .map((v) => {
        const vus = (parFichier.get(v.fichier) ?? []).map((m) => `${m.ruleId}: ${m.message}`);
        return `${v.nom} : ${v.fichier} passe (${v.regle} attendu ; vu : ${vus.join(' | ') || 'rien'})`;
      });
  } finally {
    rmSync(copie, { recursive: true, force: true });
  }
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const { default: configuration } = await import(pathToFileURL(join(racine, 'eslint.config.js')).href);
  const absents = cheminsAbsents(configuration, racine);
  const defaillantes = gardesDefaillantes();
  for (const c of absents) console.error(`eslint.config.js nomme ${c}, qui n’existe pas.`);
  for (const d of defaillantes) console.error(d);
  if (absents.length > 0 || defaillantes.length > 0) process.exit(1);
  console.log(
    `${VIOLATIONS.length} violations plantées, toutes rejetées ; tous les chemins nommés existent.`,
  );
}
