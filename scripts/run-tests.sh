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

# Runs one suite with its output shortened, and keeps the runner's own exit status beside its report:
# a runner that fails without failing a test (a crashed set-up, no test found) still counts as a failure.
suite() { # name, lines of output to keep, command...
  local name=$1 lines=$2
  shift 2
  "$@" 2>&1 | tail -n "$lines"
  echo "${PIPESTATUS[0]}" >"$reports/$name.status"
}

echo "== checks"
check clang-format bash -c "git ls-files -co --exclude-standard 'host/*.cpp' 'host/*.hpp' | xargs -r clang-format --dry-run -Werror"
check prettier npx prettier --check .
check eslint npx eslint .
check lint-zones node scripts/check-lint-zones.mjs
check host-includes node scripts/check-host-includes.mjs build
check tsc npx tsc --noEmit -p tsconfig.json
check clang-tidy bash scripts/clang-tidy.sh build
check paquet bash packaging/verifier-paquet.sh build

echo "== host tests"
suite host 30 ctest --test-dir build --output-on-failure --output-junit "../$reports/ctest.xml" -j 2
echo "== host tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
suite "host (sanitizers)" 30 ctest --test-dir build-asan --output-on-failure \
  --output-junit "../$reports/ctest-asan.xml" -j 2

echo "== page unit tests"
suite "page unit" 40 npx vitest run --reporter=dot --reporter=json --outputFile.json="$reports/vitest.json"

echo "== browser tests"
PLAYWRIGHT_JSON_OUTPUT_NAME="$reports/playwright.json" suite browser 40 npx playwright test --reporter=dot,json

echo "== desktop tests"
suite desktop 40 xvfb-run -a -s "-screen 0 1400x1000x24" npx vitest run --config vitest.desktop.config.ts \
  --reporter=dot --reporter=json --outputFile.json="$reports/desktop.json"

node scripts/summarise-tests.mjs "$reports"
