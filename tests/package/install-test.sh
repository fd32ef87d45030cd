#!/usr/bin/env bash
# tests/package/install-test.sh BUILD_DIR VERSION APP_ID
# Packages what BUILD_DIR built (the rules of make package), unpacks the package
# into a scratch root and checks it as a player's computer would see it: every
# file in its place, the desktop entry and AppStream data valid, the manual page
# listing every command of --help, and the installed game playing the installed
# sample build through, with a fresh data folder and no --assets.
set -euo pipefail
build=$1 version=$2 id=$3
scratch=$(realpath "$(mktemp -d)")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; fail "cpack could not make the package"; }
arch=$(dpkg --print-architecture)
deb="$scratch/out/picture-quiz_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$scratch/out")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libicu libpng16; do
  dpkg-deb -f "$deb" Depends | grep -q "$lib" || fail "Depends lacks $lib: $(dpkg-deb -f "$deb" Depends)"
done
# Loaded at run time, and the game plays without them.
for lib in libsdl2-mixer-2.0-0 libcurl4 libglib2.0-0; do
  dpkg-deb -f "$deb" Recommends | grep -q "$lib" || fail "Recommends lacks $lib"
  ! dpkg-deb -f "$deb" Depends | grep -q "$lib" || fail "$lib is a hard dependency"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
usr="$root/usr"
game="$usr/games/picture-quiz"
files=("$game" "$usr/share/games/picture-quiz/settings.json" "$usr/share/applications/$id.desktop"
  "$usr/share/metainfo/$id.metainfo.xml" "$usr/share/man/man6/picture-quiz.6.gz"
  "$usr/share/doc/picture-quiz/copyright" "$usr/share/doc/picture-quiz/changelog.gz"
  "$usr/share/icons/hicolor/scalable/apps/$id.svg")
for size in 48 64 128 256 512; do files+=("$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${files[@]}"; do [ -f "$f" ] || fail "the package has no ${f#"$root"}"; done

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "the desktop entry is not valid"
grep -q '^Categories=.*Game;' "$usr/share/applications/$id.desktop" || fail "the desktop entry is not in Game"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" > "$scratch/appstream.log" ||
  { cat "$scratch/appstream.log"; fail "the AppStream data is not valid"; }

# The screenshots are those of docs/screens, where they are published.
tree="$(dirname "$0")/../.."
shots=$(grep -o '<image>[^<]*</image>' "$usr/share/metainfo/$id.metainfo.xml" | sed 's|</image>||; s|.*/||')
[ -n "$shots" ] || fail "the AppStream data has no screenshots"
for shot in $shots; do [ -f "$tree/docs/screens/$shot" ] || fail "screenshot $shot is not in docs/screens"; done

[ "$("$game" --version)" = "picture-quiz $version" ] || fail "--version says $("$game" --version)"
man=$(zcat "$usr/share/man/man6/picture-quiz.6.gz")
for command in $("$game" --help | grep -o 'picture-quiz [a-z][a-z]*' | cut -d' ' -f2 | sort -u); do
  grep -q "^\\\\fBpicture\\\\-quiz $command" <<< "$man" || fail "the manual page has no command $command"
done
# Every licence of the sample build is in the copyright file, and no licence
# file is left in the installed build.
grep '^## ' "$tree/assets/LICENSES.md" | while read -r heading; do
  grep -qxF "$heading" "$usr/share/doc/picture-quiz/copyright" || fail "copyright lacks \"$heading\""
done
find "$tree/assets" -name 'LICENSE*' ! -name LICENSES.md | while read -r licence; do
  grep -qxF "## ${licence#"$tree/assets/"}" "$usr/share/doc/picture-quiz/copyright" || fail "copyright lacks $licence"
done
[ -z "$(find "$usr/share/games/picture-quiz" -name 'LICENSE*')" ] || fail "a licence file is outside /usr/share/doc"

# The installed game, far from the source tree, finds the build installed with it.
home="$scratch/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME="$home/data" "$game" check > "$scratch/check.log" 2>&1 ||
  { cat "$scratch/check.log"; fail "check of the installed build failed"; }
grep -qF "check: $usr/share/games/picture-quiz: 0 problem(s)" "$scratch/check.log" ||
  { cat "$scratch/check.log"; fail "check did not read the installed build"; }
# --assets still wins over the installed build.
fixture="$tree/tests/fixtures/menu"
HOME="$home" XDG_DATA_HOME="$home/data" "$game" check --assets "$fixture" > "$scratch/asked.log" 2>&1 || true
grep -qF "check: $fixture:" "$scratch/asked.log" || { cat "$scratch/asked.log"; fail "check ignored --assets"; }
HOME="$home" XDG_DATA_HOME="$home/data" "$game" autoplay > "$scratch/autoplay.log" 2>&1 ||
  { cat "$scratch/autoplay.log"; fail "autoplay of the installed game failed"; }
# Every task of the sample build.
grep -qx "autoplay: 98 of 98 tasks solved" "$scratch/autoplay.log" ||
  { cat "$scratch/autoplay.log"; fail "autoplay did not solve 98 of 98"; }
[ -f "$home/data/picture-quiz/picture-quiz.log" ] || fail "the game kept no data in \$XDG_DATA_HOME/picture-quiz"
grep "^autoplay: 98" "$scratch/autoplay.log"
echo "package $(basename "$deb") passes"
