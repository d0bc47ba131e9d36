import { defineConfig } from 'vitest/config';

// Desktop tests drive the real executable under Xvfb through WebKitWebDriver, one file at a time.
export default defineConfig({
  test: {
    include: ['e2e/desktop/**/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
