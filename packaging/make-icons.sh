#!/usr/bin/env bash
# Draws the hicolor PNG icons from icons/picture-quiz.svg (needs rsvg-convert,
# Debian's librsvg2-bin). The PNGs are committed, so a build needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" picture-quiz.svg -o "picture-quiz-$size.png"
done
