import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import config from '../eslint.config.js';
import { missingPaths } from './check-lint-zones.mjs';

const rootDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const zones = (...list) => [{ rules: { 'import-x/no-restricted-paths': ['error', { zones: list }] } }];

describe('the lint config names only paths that exist', () => {
  it('holds for the config in use', () => {
    expect(missingPaths(config, rootDir)).toEqual([]);
  });

  it.each([
    [
      'a zone source',
      zones({ target: './page/documents', from: ['./page/security', './page/training'] }),
      'page/training',
    ],
    ['a zone target', zones({ target: './page/entrainement', from: './page/screens' }), 'page/entrainement'],
    [
      'a glob target',
      zones({ target: './page/moteur/*.{ts,tsx}', from: './page/engine/base' }),
      'page/moteur',
    ],
    [
      'an exception',
      zones({ target: './page/engine', from: './page', except: ['./definitions'] }),
      'page/definitions',
    ],
    ['the files of a block', [{ files: ['page/entrainement/**/*.ts'], rules: {} }], 'page/entrainement'],
  ])('reports a renamed folder named by %s', (_cas, config, absent) => {
    expect(missingPaths(config, rootDir)).toEqual([absent]);
  });
});
