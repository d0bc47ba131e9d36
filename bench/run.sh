#!/usr/bin/env bash
# Benchmarks: measured, never asserted. Each line runs one bench.
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/records.mjs
