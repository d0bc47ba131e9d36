import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['page/**/*.test.ts', 'page/**/*.test.tsx', 'scripts/**/*.test.mjs'],
    environment: 'node',
    // Key derivations at full strength take seconds on a loaded two-core machine.
    testTimeout: 30_000,
  },
});
