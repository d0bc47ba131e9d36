import { defineConfig } from '@playwright/test';

// Several checkouts on one machine can run their browser suites side by side on different ports.
const port = Number(process.env.DORVEN_PREVIEW_PORT ?? 4173);

// Browser tests run in Debian's Chromium against the built page served by `vite preview`.
export default defineConfig({
  testDir: 'e2e/browser',
  timeout: 30_000,
  workers: 2,
  use: {
    baseURL: `http://127.0.0.1:${port}/`,
    browserName: 'chromium',
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
      ],
    },
  },
  webServer: {
    // Another preview of this folder (a developer's, a bench's) must not stop the suite: each has its port.
    command: `npx vite preview --host 127.0.0.1 --port ${port} --strictPort --bypass-lock`,
    url: `http://127.0.0.1:${port}/`,
    reuseExistingServer: false,
  },
});
