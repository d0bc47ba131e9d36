// Adds up the reports written by scripts/run-tests.sh and prints one line per suite, the checks on a
// line of their own, and the closing line "N passed, N failed".
//
// The closing line must never read green when a suite did not really run. Besides its failed tests, a
// suite counts one failure for each of these: no report, a runner that exited non-zero, a test file whose
// set-up or tear-down failed, an error outside any test, a test that CTest could not run (a missing test
// executable), and no test run at all. Skipped tests (a GoogleTest `GTEST_SKIP`, a Vitest or Playwright skip) are
// printed per suite as skips. The failed tests are named under their suite's line, with the first line of
// their error, so that the end of a log says which test to look at.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

// Reads the exit status run-tests.sh stored beside a report; a missing status file reads as "not known".
function exitStatus(folder, name) {
  const path = join(folder, `${name}.status`);
  if (!existsSync(path)) return null;
  const status = Number.parseInt(readFileSync(path, 'utf8').trim(), 10);
  return Number.isNaN(status) ? null : status;
}

// The reasons that turn into failures beyond the failed tests themselves.
// One reason is enough to fail a suite that shows no failed test; the first that applies is named.
function closeSuite(name, { passed, failed, skipped }, problems, status, failures = []) {
  if (passed + failed === 0 && problems.length === 0) problems.push('no test ran');
  if (status !== null && status !== 0 && failed === 0 && problems.length === 0) {
    problems.push(`runner exited with status ${status}`);
  }
  return { name, passed, failed: failed + problems.length, skipped, problems, failures };
}

// Runners colour their error messages even when told not to colour the log.
const COLOUR_CODE = new RegExp(`${String.fromCharCode(27)}\\[[0-9;]*m`, 'g');

// "name: first line of the error", short enough for one line of a log.
function failureLine(name, message) {
  const first = String(message ?? '')
    .replace(COLOUR_CODE, '')
    .split('\n')
    .map((line) => line.trim())
    .find((line) => line !== '');
  const line = first ? `${name}: ${first}` : name;
  return line.length > 300 ? `${line.slice(0, 299)}…` : line;
}

const unescapeXml = (text) =>
  text
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&amp;/g, '&');

export function summariseJunit(xml, name, status) {
  const cases = [...xml.matchAll(/<testcase\b[^>]*?(\/>|>([\s\S]*?)<\/testcase>)/g)];
  let failed = 0;
  let skipped = 0;
  const problems = [];
  const failures = [];
  for (const c of cases) {
    const body = c[2] ?? '';
    if (/<(failure|error)\b/.test(body)) {
      failed++;
      const message = /<(?:failure|error)\b[^>]*\bmessage="([^"]*)"/.exec(body)?.[1];
      failures.push(failureLine(/name="([^"]*)"/.exec(c[0])?.[1] ?? '?', unescapeXml(message ?? '')));
    } else if (/status="notrun"/.test(c[0])) {
      // CTest writes "notrun" both for a test that skipped itself (GoogleTest prints "[  SKIPPED ]", which
      // the discovered tests' skip expression matches) and for one it could not start, such as a missing
      // executable, whose tests would otherwise vanish from the count. Only the first is a skip.
      const reason = /<skipped\b[^>]*\bmessage="([^"]*)"/.exec(body)?.[1] ?? '';
      if (reason === 'SKIP_REGULAR_EXPRESSION_MATCHED' || reason.startsWith('SKIP_RETURN_CODE=')) skipped++;
      else
        problems.push(`not run: ${/name="([^"]*)"/.exec(c[0])?.[1] ?? '?'}${reason ? ` (${reason})` : ''}`);
    } else if (/<skipped\b/.test(body) || /status="disabled"/.test(c[0])) skipped++;
  }
  const passed = cases.length - failed - skipped - problems.length;
  return closeSuite(name, { passed, failed, skipped }, problems, status, failures);
}

export function summariseVitest(report, name, status) {
  const problems = [];
  const failures = [];
  let passed = 0;
  let failed = 0;
  let skipped = 0;
  for (const file of report.testResults ?? []) {
    const results = file.assertionResults ?? [];
    for (const result of results) {
      if (result.status === 'passed') passed++;
      else if (result.status === 'failed') {
        failed++;
        const where = `${relativeName(file.name)} › ${result.fullName ?? result.title ?? '?'}`;
        failures.push(failureLine(where, result.failureMessages?.[0]));
      } else skipped++;
    }
    // A file whose beforeAll or afterAll threw, or that failed to load, has no failed test of its own.
    if (file.status === 'failed' && !results.some((r) => r.status === 'failed')) {
      problems.push(`file failed outside its tests: ${file.name}`);
    }
  }
  if (report.success === false && failed === 0 && problems.length === 0) {
    problems.push('run reported unsuccessful (an error outside any test)');
  }
  return closeSuite(name, { passed, failed, skipped }, problems, status, failures);
}

// Report paths are absolute; the log reads better from the checkout.
function relativeName(path) {
  const at = String(path ?? '').search(/(?:^|\/)(?:e2e|page|scripts|host)\//);
  return at < 0 ? String(path ?? '?') : String(path).slice(at).replace(/^\//, '');
}

// Walks Playwright's nested suites for the tests whose outcome was not the expected one.
function playwrightFailures(suites, into = []) {
  for (const suite of suites ?? []) {
    for (const spec of suite.specs ?? []) {
      for (const test of spec.tests ?? []) {
        if (test.status !== 'unexpected' && test.status !== 'flaky') continue;
        const error = (test.results ?? []).map((r) => r.error ?? r.errors?.[0]).find(Boolean);
        const where = `${spec.file ?? suite.file ?? '?'}:${spec.line ?? '?'} › ${spec.title}`;
        into.push(failureLine(test.status === 'flaky' ? `${where} (flaky)` : where, error?.message));
      }
    }
    playwrightFailures(suite.suites, into);
  }
  return into;
}

export function summarisePlaywright(report, name, status) {
  const stats = report.stats ?? {};
  const problems = (report.errors ?? []).map((error) => `error: ${error.message ?? String(error)}`);
  const flaky = stats.flaky ?? 0;
  for (let i = 0; i < flaky; i++) problems.push('flaky test');
  return closeSuite(
    name,
    { passed: stats.expected ?? 0, failed: stats.unexpected ?? 0, skipped: stats.skipped ?? 0 },
    problems,
    status,
    playwrightFailures(report.suites),
  );
}

function readSuite(folder, file, name, summarise, parse) {
  const status = exitStatus(folder, name);
  const path = join(folder, file);
  if (!existsSync(path)) {
    return { name, passed: 0, failed: 1, skipped: 0, problems: ['no report'], failures: [] };
  }
  try {
    return summarise(parse(readFileSync(path, 'utf8')), name, status);
  } catch (error) {
    return {
      name,
      passed: 0,
      failed: 1,
      skipped: 0,
      problems: [`unreadable report: ${error}`],
      failures: [],
    };
  }
}

export function summariseChecks(folder) {
  let passed = 0;
  const failedNames = [];
  for (const file of readdirSync(folder).filter((f) => f.endsWith('.result'))) {
    if (readFileSync(join(folder, file), 'utf8').trim() === 'pass') passed++;
    else failedNames.push(file.replace(/^check-/, '').replace(/\.result$/, ''));
  }
  // The checks always run; finding none means the runner itself broke.
  const failed = passed + failedNames.length === 0 ? 1 : failedNames.length;
  return { passed, failed, failedNames };
}

export function summarise(folder) {
  const asText = (text) => text;
  const suites = [
    readSuite(folder, 'ctest.xml', 'host', summariseJunit, asText),
    readSuite(folder, 'ctest-asan.xml', 'host (sanitizers)', summariseJunit, asText),
    readSuite(folder, 'vitest.json', 'page unit', summariseVitest, JSON.parse),
    readSuite(folder, 'playwright.json', 'browser', summarisePlaywright, JSON.parse),
    readSuite(folder, 'desktop.json', 'desktop', summariseVitest, JSON.parse),
  ];
  return { checks: summariseChecks(folder), suites };
}

function main() {
  const folder = process.argv[2] ?? '.reports';
  const { checks, suites } = summarise(folder);
  let passed = 0;
  let failed = 0;
  for (const suite of suites) {
    passed += suite.passed;
    failed += suite.failed;
    console.log(`${suite.name}: ${suite.passed} passed, ${suite.failed} failed, ${suite.skipped} skipped`);
    for (const problem of suite.problems) console.log(`  counted as a failure: ${problem}`);
    for (const failure of suite.failures.slice(0, 20)) console.log(`  failed: ${failure}`);
    if (suite.failures.length > 20) console.log(`  failed: … and ${suite.failures.length - 20} more`);
  }
  // Checks (formatting, lint, types) are not tests: they have their own line, and a failed check is
  // added to the failures of the closing line so that it cannot read green.
  console.log(`checks: ${checks.passed} passed, ${checks.failed} failed`);
  for (const name of checks.failedNames)
    console.log(`  failed: ${name} (its log: .reports/check-${name}.log)`);
  failed += checks.failed;
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) main();
