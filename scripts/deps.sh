#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: scripts/deps.sh [build|test|package|fuzz|web|web-test]
set -euo pipefail

build_pkgs=(cmake pkg-config g++ make
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libglib2.0-dev libicu-dev libstb-dev libsimdjson-dev
  libpng-dev libjpeg62-turbo-dev libdeflate-dev libcsv-dev
  fonts-dejavu-core)
# The Debian package: CPack's dependency list (dpkg-shlibdeps, file), and the
# checks of its desktop entry and AppStream data; make package adds lintian.
package_test_pkgs=(dpkg-dev file desktop-file-utils appstream)
package_pkgs=("${package_test_pkgs[@]}" lintian)
# fonts-noto-* and libharfbuzz-bin: the fallback faces tools/subset-fonts.sh cuts, and its cutter.
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick libcpp-httplib-dev
  fonts-noto-core fonts-noto-cjk libharfbuzz-bin
  dbus-daemon "${package_test_pkgs[@]}")
# clang's libFuzzer and sanitizer runtimes for make fuzz.
fuzz_pkgs=(clang-14 libclang-rt-14-dev)
# The web build: Emscripten, the tools that unpack Debian's source packages and
# cut ICU's data, the system libc++ headers it takes <coroutine> from, and the
# header-only libraries; its test runs in Chromium, driven from Node (which
# Emscripten brings) over the DevTools protocol.
web_pkgs=(emscripten cmake make dpkg-dev xz-utils bzip2 icu-devtools libc++-14-dev
  nlohmann-json3-dev libstb-dev python3)
web_test_pkgs=(chromium)

case "${1:-build}" in
  build) pkgs=("${build_pkgs[@]}") ;;
  test) pkgs=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
  package) pkgs=("${build_pkgs[@]}" "${package_pkgs[@]}") ;;
  fuzz) pkgs=("${build_pkgs[@]}" "${fuzz_pkgs[@]}") ;;
  web) pkgs=("${web_pkgs[@]}") ;;
  web-test) pkgs=("${web_pkgs[@]}" "${web_test_pkgs[@]}") ;;
  *) echo "usage: scripts/deps.sh [build|test|package|fuzz|web|web-test]" >&2; exit 2 ;;
esac

# The web test's Node tools (Lighthouse), at the versions of the lock file in
# web/test/lighthouse, into build/web-tools; installed again when the lock changes.
npm_tools() {
  local root tools
  root="$(cd "$(dirname "$0")/.." && pwd)"
  tools="$root/build/web-tools"
  if cmp -s "$root/web/test/lighthouse/package-lock.json" "$tools/package-lock.json" &&
    [ -d "$tools/node_modules/lighthouse" ]; then
    return
  fi
  echo "Installing the web test's Node tools into $tools"
  mkdir -p "$tools"
  cp "$root/web/test/lighthouse/package.json" "$root/web/test/lighthouse/package-lock.json" "$tools/"
  (cd "$tools" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  # Another install may hold the lock; wait for it rather than fail.
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "${1:-build}" = web-test ]; then npm_tools; fi
