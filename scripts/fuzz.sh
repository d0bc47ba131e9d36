#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ in build-fuzz/ and runs each for a bounded time
# (FUZZ_SECONDS, default 60). New inputs go to build-fuzz/corpus/, never into the committed corpus;
# a crash leaves its input in build-fuzz/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVEN_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target lan_request_fuzzer

run() { # fuzzer name, committed corpus folder, dictionary
  local name=$1 corpus=$2 dictionary=$3
  local work="$build/corpus/$name"
  mkdir -p "$work"
  echo "fuzz: $name for ${seconds}s"
  "$build/host/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$dictionary" -artifact_prefix="$build/" -print_final_stats=1 "$work" "$corpus"
}

run lan_request_fuzzer host/tests/fuzz/corpus/request_router host/tests/fuzz/request_router.dict
