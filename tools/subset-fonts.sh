#!/usr/bin/env bash
# Cuts the fallback faces of a build down to the characters its texts show and
# writes them to BUILD/fonts/fallback, with their licences. Run it after every
# change of the build's texts or languages (tools/make-sample-build.sh does for
# the sample): a German build then carries a few kilobytes of fallback glyphs,
# a Japanese one the kanji it uses, never a whole CJK face.
# The faces come from Debian's Noto packages (fonts-noto-core, fonts-noto-cjk)
# and are cut with HarfBuzz's hb-subset (libharfbuzz-bin), all in scripts/deps.sh.
# A face none of whose characters the build uses is left out.
# PICTURE_QUIZ names the game binary that lists the characters (built in
# release when unset).
# Usage: tools/subset-fonts.sh BUILD_DIR
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ $# -eq 1 ] || { echo "usage: tools/subset-fonts.sh BUILD_DIR" >&2; exit 2; }
build="$(realpath -m "$1")"
[ -d "$build" ] || { echo "subset-fonts: $build is not a folder" >&2; exit 1; }
command -v hb-subset >/dev/null || { echo "subset-fonts: hb-subset is missing (scripts/deps.sh test)" >&2; exit 1; }

noto=/usr/share/fonts/truetype/noto
cjk=/usr/share/fonts/opentype/noto
# The fallbacks in the order a character is looked for: name, file, face of a collection.
faces=(
  "10-NotoSans $noto/NotoSans-Regular.ttf 0"
  "20-NotoSansArabic $noto/NotoSansArabic-Regular.ttf 0"
  "21-NotoSansHebrew $noto/NotoSansHebrew-Regular.ttf 0"
  "30-NotoSansDevanagari $noto/NotoSansDevanagari-Regular.ttf 0"
  "31-NotoSansThai $noto/NotoSansThai-Regular.ttf 0"
  "32-NotoSansBengali $noto/NotoSansBengali-Regular.ttf 0"
  "33-NotoSansTamil $noto/NotoSansTamil-Regular.ttf 0"
  "34-NotoSansGeorgian $noto/NotoSansGeorgian-Regular.ttf 0"
  "35-NotoSansArmenian $noto/NotoSansArmenian-Regular.ttf 0"
  "40-NotoSansCJK $cjk/NotoSansCJK-Regular.ttc 0"
  "50-NotoSansSymbols2 $noto/NotoSansSymbols2-Regular.ttf 0"
  "51-NotoSansSymbols $noto/NotoSansSymbols-Regular.ttf 0"
  "52-NotoSansMath $noto/NotoSansMath-Regular.ttf 0"
)

quiz="${PICTURE_QUIZ:-}"
if [ -z "$quiz" ]; then
  make -C "$here/.." build-release >/dev/null
  quiz="$here/../build/release/picture-quiz"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$quiz" check --assets "$build" --characters > "$work/text"
# Runs of spaces, digits and punctuation stay in the face of the letters around them.
printf ' 0123456789.,:;!?()-' > "$work/common"

out="$build/fonts/fallback"
rm -rf "$out"
mkdir -p "$out"
kept=0
for face in "${faces[@]}"; do
  read -r name file index <<<"$face"
  if [ ! -f "$file" ]; then
    echo "subset-fonts: $file is missing (fonts-noto-core, fonts-noto-cjk)" >&2
    exit 1
  fi
  cut=(--face-index="$index" --no-hinting --desubroutinize)
  if [ "$kept" -eq 0 ]; then
    # The first fallback stands in for the default face when that cannot be
    # read, so it keeps every character of the text it has.
    hb-subset "${cut[@]}" --text-file="$work/text" --output-file="$out/$name.ttf" "$file"
    kept=1
    continue
  fi
  # The others get what no face before them draws, kept only when they draw some of it.
  "$quiz" check --assets "$build" --uncovered > "$work/wanted"
  [ "$(tr -d '\n' < "$work/wanted")" = "" ] && break
  cat "$work/common" >> "$work/wanted"
  hb-subset "${cut[@]}" --text-file="$work/wanted" --output-file="$work/$name.ttf" "$file"
  hb-subset "${cut[@]}" --text-file="$work/common" --output-file="$work/common.ttf" "$file"
  if cmp -s "$work/$name.ttf" "$work/common.ttf"; then continue; fi
  mv "$work/$name.ttf" "$out/$name.ttf"
  kept=$((kept + 1))
done
cp /usr/share/doc/fonts-noto-core/copyright "$out/LICENSE-fonts-noto-core.txt"
if [ -f "$out/40-NotoSansCJK.ttf" ]; then cp /usr/share/doc/fonts-noto-cjk/copyright "$out/LICENSE-fonts-noto-cjk.txt"; fi
echo "subset-fonts: $kept fallback face(s), $(du -sk "$out" | cut -f1) KB in $out"
