#!/usr/bin/env bash
# Builds the libraries of the web build with Emscripten from Debian's source
# packages, into build/web-deps/prefix. Each library is built once; a stamp
# file marks it done, so a second run only checks the stamps.
# Usage: scripts/web-deps.sh [OUT_DIR]   (JOBS sets the parallelism)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build/web-deps}" && cd "${1:-$root/build/web-deps}" && pwd)"
jobs="${JOBS:-3}"
src="$out/src"
prefix="$out/prefix"
stamps="$out/stamps"
mkdir -p "$src" "$prefix/include" "$prefix/lib" "$stamps"

# shellcheck source=scripts/web-env.sh
source "$root/scripts/web-env.sh"

# A private apt state with source entries mirroring the configured Debian
# archive, so the machine's own apt set-up is never touched. The security
# suite is left out: its source files are not kept beside the main archive.
apt_opts=()
fetch_sources() {
  local apt="$out/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  local list="$apt/sources.list"
  : >"$list"
  local uri="" suites="" comps=""
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
      URIs:*) uri="${line#URIs:}" ;;
      Suites:*) suites="${line#Suites:}" ;;
      Components:*) comps="${line#Components:}" ;;
      "")
        if [ -n "$uri" ]; then
          for s in $suites; do
            case "$s" in *-security) continue ;; esac
            echo "deb-src $uri $s $comps" >>"$list"
          done
        fi
        uri="" suites="" comps="" ;;
    esac
  done < <(cat /etc/apt/sources.list.d/*.sources 2>/dev/null; echo)
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | grep -v -- '-security' | sed 's/^deb /deb-src /' >>"$list" || true
  fi
  [ -s "$list" ] || { echo "web-deps: no Debian archive configured in /etc/apt" >&2; exit 1; }
  apt_opts=(-o "Dir::Etc::SourceList=$list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User=root)
  apt-get -qq "${apt_opts[@]}" update
}

# The source version of each library: the version the desktop build links
# (Debian's -dev package of the same source) where the archive still has its
# source; where the desktop has a security update, whose sources the archive
# does not keep, the archive's newest one. A pin changed rebuilds every
# library, since one library's headers go into the others.
declare -A pins=(
  [zlib]=1:1.2.13.dfsg-1
  [libdeflate]=1.14-1
  [libpng1.6]=1.6.39-2+deb12u5
  [libjpeg-turbo]=1:2.1.5-2
  [freetype]=2.12.1+dfsg-5+deb12u4
  [harfbuzz]=6.0.0+dfsg-3
  [libsdl2]=2.26.5+dfsg-1
  [libsdl2-ttf]=2.20.1+dfsg-2
  [libsdl2-mixer]=2.6.2+dfsg-2
  [simdjson]=3.0.1-1
  [icu]=72.1-3+deb12u1
)

# Unpacks the pinned version of Debian's source package $1 into src/, patches
# applied; prints the folder. The folder appears only once whole, so a
# broken-off run unpacks again.
unpack() {
  local pkg="$1"
  local version="${pins[$pkg]:?no pinned version of $pkg}"
  local dir="$src/$pkg-${version//:/_}"
  if [ ! -d "$dir" ]; then
    [ ${#apt_opts[@]} -gt 0 ] || fetch_sources
    if ! (cd "$src" && apt-get -qq "${apt_opts[@]}" source --download-only "$pkg=$version" >/dev/null); then
      echo "web-deps: the archive has no source of $pkg $version; it has:" >&2
      apt-cache "${apt_opts[@]}" showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: /  /p' >&2
      echo "web-deps: set the pin of $pkg in scripts/web-deps.sh to one of them" >&2
      exit 1
    fi
    rm -rf "$dir.partial"
    (cd "$src" && dpkg-source -x --no-check "${pkg}_${version#*:}.dsc" "$dir.partial" >/dev/null)
    mv "$dir.partial" "$dir"
  fi
  echo "$dir"
}

# A library is built again when the steps that make it change: its stamp holds
# a digest of them and of the pinned versions.
recipe() {
  { declare -f cmake_lib unpack; declare -f "build_$1" || true; printf '%s\n' "${@:2}"; declare -p pins; } |
    sha1sum | cut -d' ' -f1
}
done_already() { [ -f "$stamps/$1" ] && [ "$(cat "$stamps/$1")" = "$(recipe "$@")" ]; }
mark_done() { recipe "$@" >"$stamps/$1"; }

# Configures, builds and installs a CMake project from a clean build folder.
cmake_lib() {
  local dir="$1" build="$2"
  shift 2
  rm -rf "$build"
  emcmake cmake -S "$dir" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
    { tail -n 30 "$build.log"; exit 1; }
  { cmake --build "$build" -j"$jobs" && cmake --install "$build"; } >>"$build.log" 2>&1 ||
    { tail -n 30 "$build.log"; exit 1; }
}

build_zlib() {
  done_already zlib && return
  local dir; dir="$(unpack zlib)"
  echo "web-deps: zlib"
  # Compiled file by file: Debian's source lacks the files zlib's CMake project lists for Windows.
  local names=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
    inftrees trees uncompr zutil)
  mkdir -p "$out/build-zlib"
  printf '%s\n' "${names[@]}" |
    xargs -P "$jobs" -I{} emcc -O2 -DHAVE_UNISTD_H -c "$dir/{}.c" -o "$out/build-zlib/{}.o"
  local objs=() f
  for f in "${names[@]}"; do objs+=("$out/build-zlib/$f.o"); done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "${objs[@]}"
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
  mark_done zlib
}

# libdeflate, for the picture decoder: its library files compiled one by one, as
# its own build is a Makefile for the host.
build_libdeflate() {
  done_already libdeflate && return
  local dir; dir="$(unpack libdeflate)"
  echo "web-deps: libdeflate"
  local objs f o
  rm -rf "$out/build-libdeflate"
  mkdir -p "$out/build-libdeflate"
  for f in "$dir"/lib/*.c "$dir"/lib/*/*.c; do
    o="$out/build-libdeflate/$(basename "$(dirname "$f")")-$(basename "$f" .c).o"
    printf '%s\0%s\0' "$f" "$o"
  done | xargs -0 -n2 -P "$jobs" sh -c 'emcc -O2 -I"$0" -c "$1" -o "$2"' "$dir"
  objs=("$out"/build-libdeflate/*.o)
  rm -f "$prefix/lib/libdeflate.a"
  emar rcs "$prefix/lib/libdeflate.a" "${objs[@]}"
  cp "$dir/libdeflate.h" "$prefix/include/"
  mark_done libdeflate
}

# One library from its own CMake project: stamp name, Debian source package, options.
cmake_package() {
  local name="$1" pkg="$2"
  shift 2
  done_already "$name" "$@" && return
  local dir; dir="$(unpack "$pkg")"
  echo "web-deps: $name"
  cmake_lib "$dir" "$out/build-$name" "$@"
  mark_done "$name" "$@"
}

build_libpng() {
  cmake_package libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DM_LIBRARY=
}

build_libjpeg() {
  # CMake's size probe misreads the cross compiler, so the size of size_t is given.
  cmake_package libjpeg libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DHAVE_SIZE_T=TRUE -DSIZE_T=4
}

build_freetype() {
  # freetype's own copy of zlib would clash with the zlib libpng links, so it takes that one.
  cmake_package freetype freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# HarfBuzz, SDL_ttf's shaper (Arabic and Devanagari letters join through it):
# its one amalgamated source, with the FreeType functions SDL_ttf draws through.
# No threads in this build, so its locks are left out.
build_harfbuzz() {
  done_already harfbuzz && return
  local dir; dir="$(unpack harfbuzz)"
  echo "web-deps: harfbuzz"
  em++ -std=c++17 -O2 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHAVE_FT_GET_VAR_BLEND_COORDINATES=1 \
    -DHAVE_FT_SET_VAR_BLEND_COORDINATES=1 -DHAVE_FT_DONE_MM_VAR=1 -DHAVE_FT_GET_TRANSFORM=1 -DHB_NO_MT \
    -I"$prefix/include/freetype2" -c "$dir/src/harfbuzz.cc" -o "$out/harfbuzz.o" >"$out/build-harfbuzz.log" 2>&1 ||
    { tail -n 30 "$out/build-harfbuzz.log"; exit 1; }
  rm -f "$prefix/lib/libharfbuzz.a"
  emar rcs "$prefix/lib/libharfbuzz.a" "$out/harfbuzz.o"
  rm -rf "$prefix/include/harfbuzz"
  mkdir -p "$prefix/include/harfbuzz"
  cp "$dir"/src/hb.h "$dir"/src/hb-*.h "$prefix/include/harfbuzz/"
  mark_done harfbuzz
}

build_sdl2() {
  cmake_package sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_sdl2_ttf() {
  cmake_package sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -Dfreetype_DIR="$prefix/lib/cmake/freetype"
}

build_sdl2_mixer() {
  # The game's sounds are WAVE and Ogg Vorbis; Vorbis through the bundled stb decoder.
  cmake_package sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

build_simdjson() {
  done_already simdjson && return
  local dir; dir="$(unpack simdjson)"
  echo "web-deps: simdjson"
  em++ -std=c++20 -O2 -fexceptions -c "$dir/singleheader/simdjson.cpp" -I"$dir/singleheader" \
    -o "$out/simdjson.o"
  emar rcs "$prefix/lib/libsimdjson.a" "$out/simdjson.o"
  cp "$dir/singleheader/simdjson.h" "$prefix/include/"
  mark_done simdjson
}

# ICU: the common library only (strings, case mapping, normalisation, breaks)
# with the stub data, plus a small data package holding just the grapheme
# break rules, read from the packed files at start.
build_icu() {
  done_already icu "$(cat "$root/cmake/web/icu/CMakeLists.txt")" && return
  local dir; dir="$(unpack icu)"
  echo "web-deps: ICU"
  cmake_lib "$root/cmake/web/icu" "$out/build-icu" -DICU_SOURCE="$dir/source"
  local work="$out/icu-data"
  rm -rf "$work" && mkdir -p "$work/items" "$prefix/share/icu"
  printf '%s\n' brkitr/root.res brkitr/res_index.res brkitr/char.brk >"$work/items.txt"
  local full; full="$(ls "$dir"/source/data/in/icudt*l.dat)"
  icupkg -x "$work/items.txt" -d "$work/items" "$full"
  icupkg --ignore-deps -tl -s "$work/items" -a "$work/items.txt" new \
    "$prefix/share/icu/$(basename "$full")" 2>/dev/null
  mark_done icu "$(cat "$root/cmake/web/icu/CMakeLists.txt")"
}

# libc++ of this Emscripten lacks <coroutine>; the header of the system's
# libc++ of the same clang fits once its one C++20 library call is spelled out.
build_coroutine() {
  done_already coroutine && return
  local from=/usr/lib/llvm-14/include/c++/v1
  mkdir -p "$prefix/include/compat/__coroutine"
  cp "$from/coroutine" "$prefix/include/compat/"
  cp "$from"/__coroutine/*.h "$prefix/include/compat/__coroutine/"
  sed -i 's/return compare_three_way()(__x.address(), __y.address());/return __x.address() <=> __y.address();/' \
    "$prefix/include/compat/__coroutine/coroutine_handle.h"
  mark_done coroutine
}

# stb's decoders are header-only; Debian's package compiles them into a
# library, so the web build does the same for the two the game uses.
build_stb() {
  done_already stb && return
  echo "web-deps: stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
    >"$out/stb.c"
  emcc -O2 -I/usr/include/stb -c "$out/stb.c" -o "$out/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$out/stb.o"
  mark_done stb
}

# Header-only libraries come from the system's packages, each in its own folder
# so the web build never sees the rest of /usr/include.
# Their times are kept, so a second run makes nothing that includes them stale.
link_headers() {
  mkdir -p "$prefix/include/nlohmann" "$prefix/include/stb"
  cp -r --preserve=timestamps /usr/include/nlohmann/. "$prefix/include/nlohmann/"
  cp -r --preserve=timestamps /usr/include/stb/. "$prefix/include/stb/"
}

# Runs build steps side by side (each a list of steps run in turn, split on
# spaces); stops when one of them failed. Their configure runs, mostly on one
# core, overlap so.
side_by_side() {
  local pids=() steps status=0 p
  for steps in "$@"; do
    (for step in $steps; do "$step"; done) &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
  [ "$status" -eq 0 ] || { echo "web-deps: a library did not build (its log is named above)" >&2; exit 1; }
}

# The sources first, one at a time: the private apt state takes one user.
for pkg in "${!pins[@]}"; do
  [ -d "$src/$pkg-${pins[$pkg]//:/_}" ] || unpack "$pkg" >/dev/null
done

build_coroutine
link_headers
side_by_side "build_zlib build_libpng build_freetype build_harfbuzz" "build_sdl2 build_sdl2_mixer" \
  "build_libjpeg build_simdjson" "build_libdeflate build_stb build_icu"
build_sdl2_ttf
echo "web-deps: ready in $prefix"
