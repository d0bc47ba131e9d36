#!/usr/bin/env bash
# Runs every suite (checks, host tests plain and sanitized, page unit tests, browser tests, desktop tests),
# keeps going after a failing suite, and ends with one line "N passed, N failed".
set -uo pipefail
# Plain output: the logs are read as text.
export NO_COLOR=1 FORCE_COLOR=0
cd "$(dirname "$0")/.."
reports=.reports
rm -rf "$reports" && mkdir -p "$reports"

check() { # name, command...
  local name=$1
  shift
  if "$@" >"$reports/check-$name.log" 2>&1; then
    echo "pass" >"$reports/check-$name.result"
  else
    echo "fail" >"$reports/check-$name.result"
    echo "--- check $name failed:" && tail -n 40 "$reports/check-$name.log"
  fi
}

echo "== checks"
check clang-format bash -c "git ls-files -co --exclude-standard 'host/*.cpp' 'host/*.hpp' | xargs -r clang-format --dry-run -Werror"
check prettier npx prettier --check .
check eslint npx eslint .
check tsc npx tsc --noEmit -p tsconfig.json

echo "== host tests"
(cd build && ctest --output-on-failure --output-junit "../$reports/ctest.xml" -j 2 2>&1 | tail -n 30)
echo "== host tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
(cd build-asan && ctest --output-on-failure --output-junit "../$reports/ctest-asan.xml" -j 2 2>&1 | tail -n 30)

echo "== page unit tests"
npx vitest run --reporter=dot --reporter=json --outputFile.json="$reports/vitest.json" 2>&1 | tail -n 40

echo "== browser tests"
PLAYWRIGHT_JSON_OUTPUT_NAME="$reports/playwright.json" npx playwright test --reporter=dot,json 2>&1 | tail -n 40

echo "== desktop tests"
xvfb-run -a -s "-screen 0 1400x1000x24" npx vitest run --config vitest.desktop.config.ts --reporter=dot \
  --reporter=json --outputFile.json="$reports/desktop.json" 2>&1 | tail -n 40

node scripts/summarise-tests.mjs "$reports"
