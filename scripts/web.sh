#!/usr/bin/env bash
# The web build: `build` makes build/web/index.html (the libraries first, once),
# `dist` makes build/web-dist/ (precompressed copies beside the large files) and
# build/picture-quiz-web.zip, `serve` serves the dist folder on 127.0.0.1,
# `test` builds it, plays it in headless Chromium and scores it with Lighthouse.
# Usage: scripts/web.sh build|dist|serve|test [PORT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${JOBS:-3}"
deps="$root/build/web-deps"
out="$root/build/web"
dist="$root/build/web-dist"
zip="$root/build/picture-quiz-web.zip"

build() {
  scripts/deps.sh web
  JOBS="$jobs" scripts/web-deps.sh "$deps"
  source scripts/web-env.sh
  # Configured once; later builds let CMake look again only when its inputs changed.
  if [ ! -f build/web-cmake/CMakeCache.txt ]; then
    emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DPQ_TESTS=OFF -DPQ_BENCH=OFF \
      -DPQ_WEB_DEPS="$deps/prefix" -DPQ_WEB_OUT="$out" >build/web-cmake.log 2>&1 ||
      { tail -n 30 build/web-cmake.log; rm -f build/web-cmake/CMakeCache.txt; exit 1; }
  fi
  cmake --build build/web-cmake -j"$jobs"
}

# The page for a static host: each file as built, its .gz and .br beside it,
# then the folder zipped. Written again only when the page is newer.
make_dist() {
  [ -f "$out/index.html" ] || build
  if [ -f "$dist/index.html" ] && [ -f "$zip" ] && [ -z "$(find "$out" -newer "$zip" -print -quit)" ]; then
    echo "web-dist: $dist is up to date"
    return
  fi
  node web/dist.mjs "$out" "$dist"
  rm -f "$zip"
  python3 - "$dist" "$zip" <<'EOF'
import os, sys, zipfile
folder, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(target + '.partial', 'w', zipfile.ZIP_STORED) as z:
    for name in sorted(os.listdir(folder)):
        z.write(os.path.join(folder, name), os.path.join('picture-quiz', name))
os.replace(target + '.partial', target)
EOF
  echo "web-dist: $zip"
}

case "${1:-build}" in
  build) build ;;
  dist) build && make_dist ;;
  serve)
    [ -f "$dist/index.html" ] || { build && make_dist; }
    exec node web/serve.mjs "$dist" "${2:-8080}" ;;
  test)
    build
    make_dist
    scripts/deps.sh web-test
    status=0
    node web/test/play.mjs "$out" || status=$?
    node web/test/lighthouse.mjs "$dist" || status=$?
    exit "$status" ;;
  *) echo "usage: scripts/web.sh build|dist|serve|test [PORT]" >&2; exit 2 ;;
esac
