// Proves the page's lint walls: every folder the ESLint config names exists, and in a temporary copy of
// the page one planted violation per guard is rejected with its own message. A renamed folder or a rule that
// stopped resolving imports would otherwise let every wall pass in silence.
import { spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const rootDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// One row per guard: the files planted (path → content), the file that must be rejected, the rule and a piece
// of the message it must give.
export const VIOLATIONS = [
  {
    name: 'import cycle',
    files: {
      'page/engine/zz-boucle-a.ts':
        "import { b } from './zz-boucle-b';\nexport const a = (): number => b() + 1;\n",
      'page/engine/zz-boucle-b.ts':
        "import { a } from './zz-boucle-a';\nexport const b = (): number => a() - 1;\n",
    },
    file: 'page/engine/zz-boucle-a.ts',
    rule: 'import-x/no-cycle',
    message: 'Dependency cycle detected',
  },
  {
    name: 'type-only import cycle',
    files: {
      'page/screens/zz-Parent.tsx':
        "import type { Enfant } from './zz-Enfant';\nexport interface Parent {\n  readonly enfant?: Enfant;\n}\n",
      'page/screens/zz-Enfant.tsx':
        "import type { Parent } from './zz-Parent';\nexport interface Enfant {\n  readonly parent?: Parent;\n}\n",
    },
    file: 'page/screens/zz-Enfant.tsx',
    rule: 'import-x/no-cycle',
    message: 'Dependency cycle detected',
  },
  {
    name: 'engine → React',
    files: {
      'page/engine/zz-react.ts': "import { useState } from 'react';\nexport const etat = useState;\n",
    },
    file: 'page/engine/zz-react.ts',
    rule: 'no-restricted-imports',
    message: 'Les règles du moteur sont pures : ni React ni Dexie',
  },
  {
    name: 'engine → engine/base',
    files: {
      'page/engine/zz-base.ts': "import * as base from './base/enregistrements';\nexport const b = base;\n",
    },
    file: 'page/engine/zz-base.ts',
    rule: 'import-x/no-restricted-paths',
    message: 'la base (engine/base/) leur est passée en argument',
  },
  {
    name: 'documents → formation',
    files: {
      'page/documents/zz-formation.ts':
        "import * as titre from '../formation/titre';\nexport const t = titre;\n",
    },
    file: 'page/documents/zz-formation.ts',
    rule: 'import-x/no-restricted-paths',
    message: 'documents n’importe que engine, definition et platform.',
  },
  {
    name: 'security → formation',
    files: {
      'page/security/zz-formation.ts':
        "import * as titre from '../formation/titre';\nexport const t = titre;\n",
    },
    file: 'page/security/zz-formation.ts',
    rule: 'import-x/no-restricted-paths',
    message: 'security n’importe ni team, ni formation, ni les écrans.',
  },
  {
    name: 'platform → engine',
    files: {
      'page/platform/zz-moteur.ts': "import * as dates from '../engine/dates';\nexport const d = dates;\n",
    },
    file: 'page/platform/zz-moteur.ts',
    rule: 'import-x/no-restricted-paths',
    message: 'platform est une feuille',
  },
  {
    name: 'definition → engine',
    files: {
      'page/definition/zz-moteur.ts': "import * as dates from '../engine/dates';\nexport const d = dates;\n",
    },
    file: 'page/definition/zz-moteur.ts',
    rule: 'import-x/no-restricted-paths',
    message: 'La définition ne dépend de rien d’autre dans la page.',
  },
];

const GLOB = /[*?{}[\]!]/;

/** The part of a path before its first glob character, which must name something that exists. */
function fixedPart(path) {
  const parts = path.split('/');
  const end = parts.findIndex((m) => GLOB.test(m));
  return (end < 0 ? parts : parts.slice(0, end)).join('/') || '.';
}

/** Every folder or file the config names (zones, their exceptions, the `files` of each block). */
export function namedPaths(config) {
  const paths = [];
  for (const block of config) {
    for (const pattern of [...(block.files ?? []), ...(block.ignores ?? [])].flat()) {
      if (typeof pattern === 'string' && pattern.startsWith('page/')) paths.push(fixedPart(pattern));
    }
    const rule = block.rules?.['import-x/no-restricted-paths'];
    for (const zone of Array.isArray(rule) ? (rule[1]?.zones ?? []) : []) {
      const sources = [zone.from].flat();
      paths.push(...[zone.target].flat().map(fixedPart), ...sources.map(fixedPart));
      for (const exception of zone.except ?? []) {
        paths.push(...sources.map((d) => fixedPart(join(d, exception))));
      }
    }
  }
  return [...new Set(paths.map((c) => relative('.', c) || '.'))];
}

/** The named paths missing under `dir`. */
export function missingPaths(config, dir) {
  return namedPaths(config).filter((c) => !existsSync(join(dir, c)));
}

/** Plants every violation in a copy of the page and returns one line per guard that did not hold. */
export function failingGuards(violations = VIOLATIONS) {
  const copy = mkdtempSync(join(tmpdir(), 'dorven-zones-'));
  try {
    for (const f of ['eslint.config.js', 'tsconfig.json', 'package.json'])
      cpSync(join(rootDir, f), join(copy, f));
    cpSync(join(rootDir, 'page'), join(copy, 'page'), { recursive: true });
    symlinkSync(join(rootDir, 'node_modules'), join(copy, 'node_modules'), 'dir');
    for (const v of violations) {
      for (const [path, content] of Object.entries(v.files)) {
        mkdirSync(dirname(join(copy, path)), { recursive: true });
        writeFileSync(join(copy, path), content);
      }
    }
    // The zones resolve against the working directory, so ESLint runs inside the copy.
    const targets = [...new Set(violations.map((v) => v.file))];
    const eslint = spawnSync(
      process.execPath,
      [join(rootDir, 'node_modules/eslint/bin/eslint.js'), '--format', 'json', ...targets],
      { cwd: copy, encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 },
    );
    let report;
    try {
      report = JSON.parse(eslint.stdout);
    } catch {
      return [`ESLint gave no report (status ${eslint.status}): ${eslint.stderr.slice(0, 2000)}`];
    }
    const byFile = new Map(report.map((r) => [relative(copy, r.filePath), r.messages]));
    return violations
      .filter((v) => {
        const messages = byFile.get(v.file) ?? [];
        return !messages.some((m) => m.ruleId === v.rule && m.message.includes(v.message));
      })
      .map((v) => {
        const seen = (byFile.get(v.file) ?? []).map((m) => `${m.ruleId}: ${m.message}`);
        return `${v.name}: ${v.file} passes (${v.rule} expected; seen: ${seen.join(' | ') || 'nothing'})`;
      });
  } finally {
    rmSync(copy, { recursive: true, force: true });
  }
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const { default: config } = await import(pathToFileURL(join(rootDir, 'eslint.config.js')).href);
  const missing = missingPaths(config, rootDir);
  const failing = failingGuards();
  for (const c of missing) console.error(`eslint.config.js names ${c}, which does not exist.`);
  for (const d of failing) console.error(d);
  if (missing.length > 0 || failing.length > 0) process.exit(1);
  console.log(`${VIOLATIONS.length} planted violations, all rejected; every path named exists.`);
}
