#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the host's source files with the flags of
# build/compile_commands.json, one clang-tidy per core. Fails on any warning. Needs
# `make build` first. Headers are checked through the files that include them.
# Left out: the generated asset table (in build/, not ours to lint) and host/tests/. GoogleTest's
# macros make each test file several times slower to analyse than a source file, which would
# take the run well past two minutes on two cores; the tests are still compiled with -Werror and
# run under AddressSanitizer and UndefinedBehaviorSanitizer.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "clang-tidy: $build/compile_commands.json is missing: run \`make build\` first." >&2
  exit 2
fi
jobs=${DORVEN_TIDY_JOBS:-$(nproc)}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

git ls-files -co --exclude-standard 'host/*.cpp' | grep -v '^host/tests/' |
  xargs -r -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
    --header-filter="^$PWD/host/" >"$log" 2>&1
status=$?
grep -E 'warning:|error:' "$log" | grep -v '^[0-9]* warnings generated' | sort -u
if [[ $status -ne 0 ]] || grep -qE '(warning|error):' "$log"; then
  echo "clang-tidy: warnings found (see above)." >&2
  exit 1
fi
echo "clang-tidy: no warning."
