import js from '@eslint/js';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
import importX from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Folder boundaries: dependencies point one way, from the screens down to the definition. `platform` is the
// seam to the outside and stays a leaf. The backup saves its file through the documents' saving path, so
// `security` sits above `documents`; team and formation build on both. Every path named here must exist:
// `scripts/check-lint-zones.mjs` checks that and plants one violation per guard.
const zones = [
  {
    target: './page/definition',
    from: './page',
    except: ['./definition'],
    message: 'La définition ne dépend de rien d’autre dans la page.',
  },
  {
    target: './page/platform',
    from: './page',
    except: ['./platform'],
    message: 'platform est une feuille : elle n’importe rien d’autre de la page.',
  },
  {
    // The readers of outside values are shared with the engine's database code.
    target: './page/engine',
    from: './page',
    except: ['./engine', './definition', './platform/lecture-externe.ts'],
    message: 'Le moteur n’importe que la définition.',
  },
  {
    // The pure rules receive the database as arguments; only `engine/base/` wires them to Dexie.
    target: './page/engine/*.{ts,tsx}',
    from: './page/engine/base',
    message: 'Les règles du moteur sont pures : la base (engine/base/) leur est passée en argument.',
  },
  {
    target: './page/documents',
    from: ['./page/security', './page/team', './page/formation', './page/screens'],
    message: 'documents n’importe que engine, definition et platform.',
  },
  {
    target: './page/security',
    from: ['./page/team', './page/formation', './page/screens'],
    message: 'security n’importe ni team, ni formation, ni les écrans.',
  },
  { target: './page/team', from: './page/screens', message: 'Rien sous les écrans n’importe un écran.' },
  { target: './page/formation', from: './page/screens', message: 'Rien sous les écrans n’importe un écran.' },
  {
    // The shell shows the other screens; what they share lives in `screens/commun/`.
    target: [
      './page/screens/accueil',
      './page/screens/aide',
      './page/screens/apropos',
      './page/screens/champs',
      './page/screens/commun',
      './page/screens/formation',
      './page/screens/module',
      './page/screens/parametres',
      './page/screens/securite',
    ],
    from: './page/screens/coquille',
    message: 'La coquille importe les écrans, pas l’inverse : partager via screens/commun/.',
  },
  // CSV reading and writing are pure: text in, rows out.
  { target: './page/csv', from: './page', except: ['./csv', './definition', './engine'] },
  { target: './page/csv', from: './page/engine/base', message: 'Le CSV est pur : pas de base.' },
  // The objective's rules are plain functions over records: no screen, document, platform or storage code.
  { target: './page/objectif', from: './page', except: ['./definition', './objectif', './engine/dates.ts'] },
  // The week's rules likewise, reading through the objective's register helpers.
  {
    target: './page/semaine',
    from: './page',
    except: ['./definition', './objectif', './semaine', './engine/dates.ts'],
  },
  // Training rules, title texts and the help guide: plain functions over the definition; the title PDF only
  // borrows the type of a pdfmake definition.
  {
    target: './page/formation',
    from: './page',
    except: ['./definition', './formation', './documents/definition-pdf.ts'],
  },
];

const REACT = ['react', 'react/*', 'react-dom', 'react-dom/*'];
const DEXIE = ['dexie', 'dexie/*'];

function paquetsInterdits(groupe, message) {
  return ['error', { patterns: [{ group: groupe, message }] }];
}

export default tseslint.config(
  { ignores: ['dist', 'build*', 'node_modules', 'test-results', 'playwright-report', '.reports'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'import-x': importX, 'react-hooks': reactHooks },
    settings: {
      // Without a TypeScript resolver, import-x cannot follow extensionless `.ts` imports and `no-cycle`
      // and the zones silently see nothing.
      ...importX.flatConfigs.typescript.settings,
      'import-x/resolver-next': [createTypeScriptImportResolver({ project: './tsconfig.json' })],
    },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/consistent-type-imports': 'error',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
      'import-x/no-restricted-paths': ['error', { zones }],
      // Type-only loops count too: they tie two files' designs together just as value imports do.
      'import-x/no-cycle': ['error', { includeTypes: true }],
      'no-restricted-syntax': [
        'error',
        { selector: 'ExportDefaultDeclaration', message: 'Exports nommés uniquement.' },
      ],
    },
  },
  {
    files: ['page/definition/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': paquetsInterdits(
        [...REACT, ...DEXIE],
        'La définition est une donnée constante : ni React ni Dexie.',
      ),
    },
  },
  {
    // Only the database files under `engine/base/` may touch Dexie; the other engine files are pure rules.
    files: ['page/engine/**/*.{ts,tsx}'],
    ignores: ['page/engine/base/**'],
    rules: {
      'no-restricted-imports': paquetsInterdits(
        [...REACT, ...DEXIE],
        'Les règles du moteur sont pures : ni React ni Dexie (la base vit dans engine/base/).',
      ),
    },
  },
  {
    files: ['page/csv/**/*.ts'],
    rules: {
      'no-restricted-imports': paquetsInterdits([...REACT, ...DEXIE], 'Le CSV est pur : ni React ni Dexie.'),
    },
  },
  {
    files: ['page/engine/base/**/*.{ts,tsx}'],
    rules: {
      'no-restricted-imports': paquetsInterdits(REACT, 'Le moteur ne dépend pas de React.'),
    },
  },
  {
    files: ['page/objectif/**/*.ts'],
    ignores: ['page/objectif/**/*.test.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        { paths: ['dexie', 'react', 'react-dom'], patterns: ['**/screens/**', '**/engine/base*'] },
      ],
    },
  },
  {
    files: ['page/semaine/**/*.ts'],
    ignores: ['page/semaine/**/*.test.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        { paths: ['dexie', 'react', 'react-dom'], patterns: ['**/screens/**', '**/engine/base*'] },
      ],
    },
  },
  {
    files: ['page/formation/**/*.ts'],
    ignores: ['page/formation/**/*.test.ts'],
    rules: {
      'no-restricted-imports': [
        'error',
        { paths: ['dexie', 'react', 'react-dom'], patterns: ['**/screens/**', '**/engine/base*'] },
      ],
    },
  },
  {
    // Build scripts, benches and test drivers run under Node.
    files: ['scripts/**/*.{js,mjs}', 'bench/**/*.{js,mjs}', 'e2e/**/*.{ts,mjs}', '*.config.{ts,js}'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    // Ambient declarations describe other packages, whose modules may export a default.
    files: ['*.config.ts', '*.config.js', '**/*.d.ts'],
    rules: { 'no-restricted-syntax': 'off' },
  },
);
