#!/usr/bin/env bash
# Benchmarks: measured, never asserted. Each line runs one bench.
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/records.mjs
node bench/liste.mjs
node bench/premier-ecran.mjs
node bench/documents.mjs
node bench/csv.mjs
node bench/equipe.mjs
node bench/collaborateur.mjs
node bench/collaborateur-connexion.mjs
node bench/collaborateur-rafraichissement.mjs
bash bench/lan.sh
# The start-up bench starts its own Xvfb, whose screen it reads; so does the desktop list bench.
node bench/startup.mjs
node bench/liste-bureau.mjs
# The team bench opens real windows: under Xvfb unless a display is already there.
if [ -n "${DISPLAY:-}" ]; then
  node bench/equipe-hote.mjs
else
  xvfb-run -a -s "-screen 0 1400x1000x24" node bench/equipe-hote.mjs
fi
