import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { summarise, summariseJunit, summarisePlaywright, summariseVitest } from './summarise-tests.mjs';

// Report fragments shaped like what the runners wrote when the fault happened.
const vitestFile = (status, ...tests) => ({
  name: '/e2e/desktop/fenetre.test.ts',
  status,
  assertionResults: tests.map((s) => ({ status: s })),
});

describe('the closing line counts a suite that did not really run as failed', () => {
  it.each([
    [
      'a beforeAll that threw',
      { success: false, testResults: [vitestFile('failed', 'skipped', 'skipped')] },
      1,
      0,
      1,
      2,
    ],
    ['an afterAll that threw', { success: false, testResults: [vitestFile('failed', 'passed')] }, 0, 1, 1, 0],
    [
      'an error outside any test',
      { success: false, testResults: [vitestFile('passed', 'passed')] },
      0,
      1,
      1,
      0,
    ],
    [
      'an unhandled error only the exit status shows',
      { success: true, testResults: [vitestFile('passed', 'passed')] },
      1,
      1,
      1,
      0,
    ],
    ['no test file found', { success: true, testResults: [] }, 1, 0, 1, 0],
    [
      'one failing test',
      { success: false, testResults: [vitestFile('failed', 'passed', 'failed')] },
      1,
      1,
      1,
      0,
    ],
    [
      'a clean run',
      { success: true, testResults: [vitestFile('passed', 'passed', 'passed', 'passed')] },
      0,
      3,
      0,
      0,
    ],
  ])('vitest: %s', (_case, report, status, passed, failed, skipped) => {
    expect(summariseVitest(report, 'desktop', status)).toMatchObject({ passed, failed, skipped });
  });

  it.each([
    [
      'a missing test executable',
      '<testcase name="dorven_platform_tests_NOT_BUILT" time="0" status="notrun"></testcase>',
      8,
      0,
      1,
    ],
    [
      'a run test next to one that could not start',
      '<testcase name="A.Runs" status="run"/><testcase name="B.Missing" status="notrun"><skipped/></testcase>',
      8,
      1,
      1,
    ],
    [
      'an executable CTest cannot find',
      '<testcase name="Lan.Route" classname="Lan.Route" time="0" status="notrun">\n' +
        '<skipped message="Unable to find executable"/>\n' +
        '<system-out>Unable to find executable: /b/host/tests/dorven_lan_tests</system-out></testcase>',
      8,
      0,
      1,
    ],
    ['a failing test', '<testcase name="A.Fails" status="fail"><failure message="x"/></testcase>', 8, 0, 1],
    ['ctest failing with every test passed', '<testcase name="A.Runs" status="run"/>', 8, 1, 1],
    ['an empty run', '<testsuite tests="0"></testsuite>', 0, 0, 1],
    ['a clean run', '<testcase name="A.Runs" status="run"/><testcase name="B.Runs" status="run"/>', 0, 2, 0],
  ])('ctest: %s', (_case, xml, status, passed, failed) => {
    expect(summariseJunit(xml, 'host', status)).toMatchObject({ passed, failed });
  });

  // As CTest writes them: GoogleTest's "[  SKIPPED ]" matched by the discovered tests' skip expression, and a
  // skip return code.
  it.each([
    [
      'a GTEST_SKIP',
      '<testcase name="Reseau.SansInterface" classname="Reseau.SansInterface" time="0.01" status="notrun">\n' +
        '<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>\n' +
        '<system-out>[  SKIPPED ] Reseau.SansInterface</system-out></testcase>' +
        '<testcase name="A.Runs" status="run"/>',
    ],
    [
      'a skip return code',
      '<testcase name="B.Code" status="notrun"><skipped message="SKIP_RETURN_CODE=77"/></testcase>' +
        '<testcase name="A.Runs" status="run"/>',
    ],
  ])('ctest: %s is a skip, not a failure', (_case, xml) => {
    expect(summariseJunit(xml, 'host', 0)).toMatchObject({ passed: 1, failed: 0, skipped: 1, problems: [] });
  });

  it.each([
    ['a global set-up error', { stats: { expected: 0, unexpected: 0 }, errors: [{ message: 'x' }] }, 1, 0, 1],
    ['a flaky test', { stats: { expected: 3, unexpected: 0, flaky: 1 }, errors: [] }, 1, 3, 1],
    ['skipped tests are shown, not hidden', { stats: { expected: 2, skipped: 1 }, errors: [] }, 0, 2, 0],
  ])('playwright: %s', (_case, report, status, passed, failed) => {
    expect(summarisePlaywright(report, 'browser', status)).toMatchObject({ passed, failed });
  });

  it('names each failed test with the first line of its error', () => {
    const playwright = {
      stats: { expected: 1, unexpected: 1 },
      errors: [],
      suites: [
        {
          file: 'liste.spec.ts',
          specs: [],
          suites: [
            {
              specs: [
                {
                  title: 'trie',
                  file: 'liste.spec.ts',
                  line: 12,
                  tests: [{ status: 'expected', results: [] }],
                },
                {
                  title: 'filtre',
                  file: 'liste.spec.ts',
                  line: 40,
                  tests: [
                    {
                      status: 'unexpected',
                      results: [{ error: { message: '\u001b[31mError:\u001b[39m attendu 3\n  reçu 2' } }],
                    },
                  ],
                },
              ],
            },
          ],
        },
      ],
    };
    expect(summarisePlaywright(playwright, 'browser', 1).failures).toEqual([
      'liste.spec.ts:40 › filtre: Error: attendu 3',
    ]);
    const vitest = {
      success: false,
      testResults: [
        {
          name: '/check/work/main/e2e/desktop/fenetre.test.ts',
          status: 'failed',
          assertionResults: [
            { status: 'failed', fullName: 'fenêtre s’ouvre', failureMessages: ['\nTimeout'] },
          ],
        },
      ],
    };
    expect(summariseVitest(vitest, 'desktop', 1).failures).toEqual([
      'e2e/desktop/fenetre.test.ts › fenêtre s’ouvre: Timeout',
    ]);
    const xml =
      '<testcase name="Lan.Route" status="fail"><failure message="attendu &quot;200&quot;"/></testcase>';
    expect(summariseJunit(xml, 'host', 8).failures).toEqual(['Lan.Route: attendu "200"']);
  });

  it('counts a suite without a report, and a failed check, as failures', () => {
    const folder = mkdtempSync(join(tmpdir(), 'dorven-rapports-'));
    try {
      writeFileSync(join(folder, 'check-eslint.result'), 'fail\n');
      writeFileSync(join(folder, 'check-tsc.result'), 'pass\n');
      writeFileSync(join(folder, 'ctest.xml'), '<testcase name="A.Runs" status="run"/>');
      writeFileSync(join(folder, 'host.status'), '0\n');
      const { checks, suites } = summarise(folder);
      expect(checks).toEqual({ passed: 1, failed: 1, failedNames: ['eslint'] });
      expect(suites.map((s) => [s.name, s.passed, s.failed])).toEqual([
        ['host', 1, 0],
        ['host (sanitizers)', 0, 1],
        ['page unit', 0, 1],
        ['browser', 0, 1],
        ['desktop', 0, 1],
      ]);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
