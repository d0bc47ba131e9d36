import js from '@eslint/js';
import importX from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Folder boundaries: dependencies point one way, from screens down to the definition.
const zones = [
  { target: './page/definition', from: './page', except: ['./definition'] },
  { target: './page/engine', from: './page/screens' },
  { target: './page/engine', from: './page/documents' },
  { target: './page/engine', from: './page/security' },
  { target: './page/engine', from: './page/team' },
  { target: './page/engine', from: './page/training' },
  { target: './page/platform', from: './page/screens' },
  { target: './page/documents', from: './page/screens' },
  { target: './page/security', from: './page/screens' },
  { target: './page/team', from: './page/screens' },
  { target: './page/training', from: './page/screens' },
];

export default tseslint.config(
  { ignores: ['dist', 'build*', 'node_modules', 'test-results', 'playwright-report', '.reports'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'import-x': importX, 'react-hooks': reactHooks },
    settings: { 'import-x/resolver': { node: { extensions: ['.ts', '.tsx', '.js'] } } },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/consistent-type-imports': 'error',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
      'import-x/no-restricted-paths': ['error', { zones }],
      'import-x/no-cycle': 'error',
      'no-restricted-syntax': [
        'error',
        { selector: 'ExportDefaultDeclaration', message: 'Exports nommés uniquement.' },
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
