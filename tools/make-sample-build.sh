#!/usr/bin/env bash
# Rebuilds the sample build under assets/: content files, pictures, sounds, music
# and fonts (the fallback faces cut by tools/subset-fonts.sh), then checks it
# with the game's own checker and the sample's rules.
# Needs rsvg-convert, convert (ImageMagick), sox, node and npm; the picture
# packages are installed into a temporary folder that is removed at the end.
# PICTURE_QUIZ names the game binary to check with (built in release when unset).
# Usage: tools/make-sample-build.sh [ASSETS_DIR]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
assets="$(realpath -m "${1:-$here/../assets}")"

for tool in rsvg-convert convert sox node npm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "make-sample-build: '$tool' is missing (see tools/README.md)" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The versions are pinned in the content list so that a rebuild draws the same pictures.
read -r flags_version twemoji_version < <(node -e '
  const c = require(process.argv[1]);
  console.log(c.packages["flag-icons"], c.packages["@twemoji/svg"]);
' "$here/sample-content.json")

echo "Installing flag-icons@$flags_version and @twemoji/svg@$twemoji_version into $work"
(cd "$work" && npm init -y >/dev/null &&
  npm install --no-audit --no-fund --ignore-scripts --silent \
    "flag-icons@$flags_version" "@twemoji/svg@$twemoji_version")

node "$here/make-sample-build.js" "$work/node_modules" "$assets" "$work/tmp"

quiz="${PICTURE_QUIZ:-}"
if [ -z "$quiz" ]; then
  make -C "$here/.." build-release >/dev/null
  quiz="$here/../build/release/picture-quiz"
fi
# The fallback faces, cut down to the characters the sample's texts show.
PICTURE_QUIZ="$quiz" "$here/subset-fonts.sh" "$assets"
# The sample shows every mode of the game.
"$quiz" check --assets "$assets" --every-mode
node "$here/check-sample.js" "$assets"
