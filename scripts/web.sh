#!/usr/bin/env bash
# The web build: `build` makes build/web/index.html (the libraries first, once),
# `serve` serves it on 127.0.0.1, `test` builds it and plays it in headless Chromium.
# Usage: scripts/web.sh build|serve|test [PORT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${JOBS:-3}"
deps="$root/build/web-deps"
out="$root/build/web"

build() {
  scripts/deps.sh web
  JOBS="$jobs" scripts/web-deps.sh "$deps"
  source scripts/web-env.sh
  emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DPQ_TESTS=OFF -DPQ_BENCH=OFF \
    -DPQ_WEB_DEPS="$deps/prefix" -DPQ_WEB_OUT="$out" >build/web-cmake.log 2>&1 ||
    { tail -n 30 build/web-cmake.log; exit 1; }
  cmake --build build/web-cmake -j"$jobs"
}

case "${1:-build}" in
  build) build ;;
  serve)
    [ -f "$out/index.html" ] || build
    port="${2:-8080}"
    echo "Picture Quiz: http://127.0.0.1:$port/"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port" ;;
  test)
    build
    scripts/deps.sh web-test
    node web/test/play.mjs "$out" ;;
  *) echo "usage: scripts/web.sh build|serve|test" >&2; exit 2 ;;
esac
