// Adds up the reports written by scripts/run-tests.sh and prints the closing line "N passed, N failed".
// A suite whose report is missing counts as one failure, so a crashed runner never looks green.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const dossier = process.argv[2] ?? '.reports';
const suites = [];

function junit(fichier, nom) {
  const chemin = join(dossier, fichier);
  if (!existsSync(chemin)) return suites.push({ nom, passed: 0, failed: 1, absent: true });
  const xml = readFileSync(chemin, 'utf8');
  const cas = [...xml.matchAll(/<testcase\b[^>]*?(\/>|>([\s\S]*?)<\/testcase>)/g)];
  let failed = 0;
  let skipped = 0;
  for (const c of cas) {
    if (/<(failure|error)\b/.test(c[2] ?? '')) failed++;
    else if (/<skipped\b/.test(c[2] ?? '') || /status="(notrun|disabled)"/.test(c[0])) skipped++;
  }
  suites.push({ nom, passed: cas.length - failed - skipped, failed });
}

function vitest(fichier, nom) {
  const chemin = join(dossier, fichier);
  if (!existsSync(chemin)) return suites.push({ nom, passed: 0, failed: 1, absent: true });
  const r = JSON.parse(readFileSync(chemin, 'utf8'));
  // A file that fails to load has no test results but a failed status.
  const fichiersCasses = r.testResults.filter(
    (f) => f.status === 'failed' && f.assertionResults.length === 0,
  );
  suites.push({ nom, passed: r.numPassedTests, failed: r.numFailedTests + fichiersCasses.length });
}

function playwright(fichier, nom) {
  const chemin = join(dossier, fichier);
  if (!existsSync(chemin)) return suites.push({ nom, passed: 0, failed: 1, absent: true });
  const r = JSON.parse(readFileSync(chemin, 'utf8'));
  const s = r.stats ?? {};
  suites.push({
    nom,
    passed: s.expected ?? 0,
    failed: (s.unexpected ?? 0) + (s.flaky ?? 0) + (r.errors?.length ?? 0),
  });
}

let checksPassed = 0;
let checksFailed = 0;
for (const f of readdirSync(dossier).filter((f) => f.endsWith('.result'))) {
  if (readFileSync(join(dossier, f), 'utf8').trim() === 'pass') checksPassed++;
  else checksFailed++;
}
suites.push({ nom: 'checks', passed: checksPassed, failed: checksFailed });
junit('ctest.xml', 'host');
junit('ctest-asan.xml', 'host (sanitizers)');
vitest('vitest.json', 'page unit');
playwright('playwright.json', 'browser');
vitest('desktop.json', 'desktop');

let passed = 0;
let failed = 0;
for (const s of suites) {
  passed += s.passed;
  failed += s.failed;
  console.log(`${s.nom}: ${s.passed} passed, ${s.failed} failed${s.absent ? ' (no report)' : ''}`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
