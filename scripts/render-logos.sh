#!/usr/bin/env bash
# Renders the product logo SVG into the committed PNG sizes. Only needed when the logo changes;
# the build uses the committed PNGs. Needs rsvg-convert (apt: librsvg2-bin); optipng is optional.
set -euo pipefail
cd "$(dirname "$0")/../assets/medias/logos"
for size in 256 512 1024; do
  rsvg-convert -w "$size" -h "$size" logo-preparation-bac-hdr.svg -o "logo-preparation-bac-$size.png"
  if command -v optipng >/dev/null 2>&1; then optipng -quiet -o5 "logo-preparation-bac-$size.png"; fi
done
cmp -s logo-preparation-bac-hdr.svg ../../favicon.svg || echo "render-logos: assets/favicon.svg differs from the logo SVG" >&2
